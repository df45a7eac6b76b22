/*
 * Turns the compiled-in XPM arrays into the images the board, the ranking and the window draw
 * from. The TGameImages constructor does all the loading at once, and each picture passes through
 * LoadPicture, which ends the program on a bad one, so later code need not test for missing
 * pictures. Pictures are appended to the image lists, so the order of the calls fixes the indices
 * that TBoardPainter draws by. The strip and the single animals are kept outside the lists and get
 * their transparency from WithTransparentColour.
 */
#include "boardview/GameImages.h"

#include <QPixmap>
#include <QString>

// The pictures are XPM files, which are C source: compiled in as the arrays
// they are and read by QImage from their strings, they need no resource and
// no image reader (which would first list every image plugin installed).
#include "images/animal1_monkey.xpm"
#include "images/animal1_monkey_excited.xpm"
#include "images/animal2_panda.xpm"
#include "images/animal2_panda_excited.xpm"
#include "images/animal3_giraffe.xpm"
#include "images/animal3_giraffe_excited.xpm"
#include "images/animal4_hippo.xpm"
#include "images/animal4_hippo_excited.xpm"
#include "images/animal5_elephant.xpm"
#include "images/animal5_elephant_excited.xpm"
#include "images/animal6_crocodile.xpm"
#include "images/animal6_crocodile_excited.xpm"
#include "images/animal7_lion.xpm"
#include "images/animal7_lion_excited.xpm"
#include "images/burst.xpm"
#include "images/mainicon16.xpm"
#include "images/mainicon32.xpm"
#include "images/status_down.xpm"
#include "images/status_new.xpm"
#include "images/status_same.xpm"
#include "images/strip.xpm"

namespace {

using TXpm = const char* const*;

// Indexed by kind - 1, like the two tables below; all three must keep the same order, or a name
// would go with another animal's picture.
const char* const AnimalNames[KindCount] = {"monkey", "panda", "giraffe", "hippo", "elephant", "crocodile", "lion"};

const TXpm CalmAnimals[KindCount] = {animal1_monkey,   animal2_panda,     animal3_giraffe, animal4_hippo,
                                     animal5_elephant, animal6_crocodile, animal7_lion};
const TXpm ExcitedAnimals[KindCount] = {animal1_monkey_excited, animal2_panda_excited,    animal3_giraffe_excited,
                                        animal4_hippo_excited,  animal5_elephant_excited, animal6_crocodile_excited,
                                        animal7_lion_excited};

// A picture that does not read or is of the wrong size is a build defect;
// stop with its name rather than show a broken board.
QImage LoadPicture(TXpm Xpm, const char* Name, int Width, int Height)
{
    QImage Picture(Xpm);
    if (Picture.isNull())
        qFatal("picture %s does not read", Name);
    if (Picture.width() != Width || Picture.height() != Height)
        qFatal("picture %s is %dx%d, not %dx%d", Name, Picture.width(), Picture.height(), Width, Height);
    return Picture;
}

QImage LoadAnimal(const TXpm (&Animals)[KindCount], int Kind)
{
    // Kind must be 1 to KindCount, as nothing checks it here. A failing excited picture is
    // reported under the same plain name as the calm one.
    return LoadPicture(Animals[Kind - 1], AnimalNames[Kind - 1], TGameImages::AnimalSize, TGameImages::AnimalSize);
}

void AddAnimals(TImageList& List, const TXpm (&Animals)[KindCount])
{
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        List.Add(LoadAnimal(Animals, Kind));
}

QIcon LoadMainIcon()
{
    QIcon Icon;
    Icon.addPixmap(QPixmap::fromImage(LoadPicture(mainicon32, "mainicon32", 32, 32)));
    Icon.addPixmap(QPixmap::fromImage(LoadPicture(mainicon16, "mainicon16", 16, 16)));
    return Icon;
}

} // namespace

QString AnimalName(int Kind)
{
    return Kind >= 1 && Kind <= KindCount ? QString::fromLatin1(AnimalNames[Kind - 1]) : QString();
}

TGameImages::TGameImages()
{
    // The blank entry takes index 0, so that a kind serves as its own index: monkey at 1, lion at
    // 7.
    ListIcon.AddEmpty();
    AddAnimals(ListIcon, CalmAnimals);
    // Fills index 8. Without it the excited monkey would land there instead of at 1 +
    // ExcitedOffset = 9.
    ListIcon.AddEmpty();
    AddAnimals(ListIcon, ExcitedAnimals);

    ListIcon2.Add(LoadPicture(burst, "burst", AnimalSize, AnimalSize));

    ImglStatus.Add(LoadPicture(status_new, "status_new", StatusWidth, StatusHeight));
    ImglStatus.Add(LoadPicture(status_same, "status_same", StatusWidth, StatusHeight));
    ImglStatus.Add(LoadPicture(status_down, "status_down", StatusWidth, StatusHeight));

    Strip = WithTransparentColour(LoadPicture(strip, "strip", StripWidth, StripHeight));
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        AnimalPictures.at(static_cast<std::size_t>(Kind - 1)) = WithTransparentColour(LoadAnimal(CalmAnimals, Kind));
    MainIcon = LoadMainIcon();
}

const QImage& TGameImages::AnimalPicture(int Kind) const
{
    // Kind 0 wraps to a huge index, so at() throws std::out_of_range for it, as for 8.
    return AnimalPictures.at(static_cast<std::size_t>(Kind - 1));
}

QImage WithTransparentColour(const QImage& Picture)
{
    QImage Result = Picture.convertToFormat(QImage::Format_ARGB32);
    // Taken by value before the loop, which clears this very pixel too.
    const QRgb Transparent = Result.pixel(0, Result.height() - 1);
    for (int Y = 0; Y < Result.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
        for (int X = 0; X < Result.width(); ++X)
            if (Line[X] == Transparent)
                Line[X] = qRgba(0, 0, 0, 0);
    }
    return Result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
