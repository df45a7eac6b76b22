#pragma once
// The images of one list, all of one size, given by index and drawn through
// their transparency: only an image's own pixels cover what lies below.
#include <vector>

#include <QImage>

class QPainter;
class QPixmap;

class TImageList {
public:
    TImageList(int Width, int Height);

    // Appends an image of the list's size and returns its index. An image of
    // another size is a defect of the program's own pictures: it stops the
    // program with the reason rather than showing a wrong board.
    int Add(const QImage& Image);
    // Appends a fully transparent image.
    int AddEmpty();

    int Count() const { return static_cast<int>(Images.size()); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const QImage& Image(int Index) const { return Images.at(static_cast<std::size_t>(Index)); }

    void Draw(QPainter& DC, int X, int Y, int Index) const;
    // The image for a screen of the given device pixel ratio: enlarged by the
    // ratio's whole part, each pixel a square block, never blurred.
    QPixmap Pixmap(int Index, qreal DevicePixelRatio) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> Images;
};

// The whole factor pixel art is enlarged by on a screen of this ratio (at least 1).
int WholeScaleFactor(qreal DevicePixelRatio);
// Enlarges every pixel to a Factor × Factor block.
QImage ScaledPixelArt(const QImage& Image, int Factor);
