/*
 * Pictures come in through Add, which converts each to ListFormat, and go out by index, either
 * painted as they are or as a pixmap enlarged by a whole factor.
 */
#include "boardview/ImageList.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPixmap>

namespace {
// Premultiplied alpha is what the raster painter blends fastest.
constexpr QImage::Format ListFormat = QImage::Format_ARGB32_Premultiplied;
} // namespace

TImageList::TImageList(int Width, int Height) : FWidth(Width), FHeight(Height) {}

int TImageList::Add(const QImage& Image)
{
    if (Image.width() != FWidth || Image.height() != FHeight)
        qFatal("image list of %dx%d images given an image of %dx%d", FWidth, FHeight, Image.width(), Image.height());
    Images.push_back(Image.convertToFormat(ListFormat));
    return Count() - 1;
}

int TImageList::AddEmpty()
{
    // A new QImage starts with uninitialised pixels, so it must be filled before use.
    QImage Empty(FWidth, FHeight, ListFormat);
    Empty.fill(Qt::transparent);
    return Add(Empty);
}

void TImageList::Draw(QPainter& DC, int X, int Y, int Index) const { DC.drawImage(X, Y, Image(Index)); }

QPixmap TImageList::Pixmap(int Index, qreal DevicePixelRatio) const
{
    const int Factor = WholeScaleFactor(DevicePixelRatio);
    QPixmap Result = QPixmap::fromImage(ScaledPixelArt(Image(Index), Factor));
    // Tagged with Factor, not the screen's ratio, so the logical size stays the list's: at 2.75,
    // 24 pixels become 48 and still measure 24.
    Result.setDevicePixelRatio(Factor);
    return Result;
}

// A ratio of 0.5 floors to 0, which max raises to 1.
int WholeScaleFactor(qreal DevicePixelRatio) { return std::max(1, static_cast<int>(std::floor(DevicePixelRatio))); }

QImage ScaledPixelArt(const QImage& Image, int Factor)
{
    return Image.scaled(Image.width() * Factor, Image.height() * Factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
