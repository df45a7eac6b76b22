#pragma once
// Every picture of the game, loaded from the pixel art compiled into the
// program: the three image lists, the strip of miniatures, the animal
// pictures of the window and the program icon.
#include <array>

#include <QIcon>
#include <QImage>

#include "boardview/ImageList.h"
#include "engine/VertialField.h"

// The name of a kind 1..7 as the player calls it ("monkey"); empty for any other.
QString AnimalName(int Kind);

class TGameImages {
public:
    // Needs the application object (the icon is made of pixmaps).
    TGameImages();

    // 0 empty, kind k calm at k, 8 empty, kind k excited at k + 8.
    TImageList ListIcon{AnimalSize, AnimalSize};
    // 0: the burst of an emptied cell.
    TImageList ListIcon2{AnimalSize, AnimalSize};
    // The ranking's marks: 0 new entry, 1 same place, 2 moved down.
    TImageList ImglStatus{StatusWidth, StatusHeight};
    // The seven miniatures in kind order, with transparency where it is magenta.
    QImage Strip;
    QIcon MainIcon;

    // The calm animal of a kind 1..7 as a picture of its own.
    const QImage& AnimalPicture(int Kind) const;

    static constexpr int AnimalSize = 32;
    static constexpr int StatusWidth = 25;
    static constexpr int StatusHeight = 16;
    static constexpr int StripWidth = 111;
    static constexpr int StripHeight = 14;

    // Where ListIcon keeps a kind's excited form, and ListIcon2 its burst.
    static constexpr int ExcitedOffset = 8;
    static constexpr int BurstIndex = 0;

private:
    std::array<QImage, KindCount> AnimalPictures;
};

// A picture as a picture control shows it: every pixel of the colour of its
// bottom-left pixel becomes transparent.
QImage WithTransparentColour(const QImage& Picture);
