#include "boardview/BannerCache.h"

#include <algorithm>

#include <QPainter>
#include <QString>

#include "boardview/OutlinedText.h"

namespace {

// A game shows a handful of banners; a long run of new chain lengths just
// starts the cache afresh.
constexpr std::size_t MaxBanners = 16;

// The smallest rectangle holding every pixel where two images differ.
QRect DifferingBounds(const QImage& A, const QImage& B)
{
    QRect Bounds;
    for (int Y = 0; Y < A.height(); ++Y) {
        const auto* LineA = reinterpret_cast<const QRgb*>(A.constScanLine(Y));
        const auto* LineB = reinterpret_cast<const QRgb*>(B.constScanLine(Y));
        for (int X = 0; X < A.width(); ++X)
            if (LineA[X] != LineB[X])
                Bounds |= QRect(X, Y, 1, 1);
    }
    return Bounds;
}

// The premultiplied pixel that, laid over white, gives OverWhite and, laid
// over black, gives OverBlack: over black it shows its premultiplied colour,
// and the lift from black to white is what it lets through.
QRgb PremultipliedFrom(QRgb OverWhite, QRgb OverBlack)
{
    const int LetThrough = std::max({qRed(OverWhite) - qRed(OverBlack), qGreen(OverWhite) - qGreen(OverBlack),
                                     qBlue(OverWhite) - qBlue(OverBlack), 0});
    const int Alpha = 255 - LetThrough;
    return qRgba(std::min(qRed(OverBlack), Alpha), std::min(qGreen(OverBlack), Alpha),
                 std::min(qBlue(OverBlack), Alpha), Alpha);
}

} // namespace

void TBannerCache::SetFont(const QFont& NewFont)
{
    Font = NewFont;
    Banners.clear();
}

void TBannerCache::Draw(QPainter& DC, const QImage& Target, const TRect& Board, std::int32_t Code,
                        const QString& Text)
{
    const TBanner& Banner = Find(Target, Board, Code, Text);
    if (!Banner.Image.isNull())
        DC.drawImage(QPointF(Board.Left, Board.Top) + QPointF(Banner.Offset) / Banner.DevicePixelRatio,
                     Banner.Image);
}

const TBannerCache::TBanner& TBannerCache::Find(const QImage& Target, const TRect& Board, std::int32_t Code,
                                                const QString& Text)
{
    const qreal Ratio = Target.devicePixelRatio();
    for (const TBanner& Banner : Banners)
        if (Banner.Code == Code && Banner.DevicePixelRatio == Ratio && Banner.Board == Board)
            return Banner;
    if (Banners.size() == MaxBanners)
        Banners.clear();
    Banners.push_back(Render(Target, Board, Code, Text));
    return Banners.back();
}

// Text edges are blended with gamma correction over opaque pixels, so a
// banner drawn straight onto a transparent image would come out with heavier
// edges than one drawn onto the board. It is drawn as on the board instead,
// once over white and once over black; the two give the colour and coverage
// of every pixel, and the cached banner lands exactly as the direct drawing
// would over white and black, and within a few levels over other colours.
TBannerCache::TBanner TBannerCache::Render(const QImage& Target, const TRect& Board, std::int32_t Code,
                                           const QString& Text) const
{
    const QImage OverWhite = RenderOver(Target, Board, Text, Qt::white);
    const QImage OverBlack = RenderOver(Target, Board, Text, Qt::black);
    const QRect Covered = DifferingBounds(OverWhite, OverBlack);
    TBanner Banner{Code, Target.devicePixelRatio(), Board, Covered.topLeft(), QImage()};
    if (Covered.isNull())
        return Banner;
    Banner.Image = QImage(Covered.size(), QImage::Format_ARGB32_Premultiplied);
    for (int Y = 0; Y < Covered.height(); ++Y) {
        const auto* White =
            reinterpret_cast<const QRgb*>(OverWhite.constScanLine(Covered.top() + Y)) + Covered.left();
        const auto* Black =
            reinterpret_cast<const QRgb*>(OverBlack.constScanLine(Covered.top() + Y)) + Covered.left();
        auto* Line = reinterpret_cast<QRgb*>(Banner.Image.scanLine(Y));
        for (int X = 0; X < Covered.width(); ++X)
            Line[X] = PremultipliedFrom(White[X], Black[X]);
    }
    Banner.Image.setDevicePixelRatio(Banner.DevicePixelRatio);
    return Banner;
}

// The banner on an opaque canvas of the board's size with the target's
// resolution, so the text gets the same size and blending as on the target.
QImage TBannerCache::RenderOver(const QImage& Target, const TRect& Board, const QString& Text,
                                Qt::GlobalColor Background) const
{
    const qreal Ratio = Target.devicePixelRatio();
    const QSize BoardSize(Board.Right - Board.Left, Board.Bottom - Board.Top);
    QImage Canvas((QSizeF(BoardSize) * Ratio).toSize(), QImage::Format_RGB32);
    Canvas.setDevicePixelRatio(Ratio);
    Canvas.setDotsPerMeterX(Target.dotsPerMeterX());
    Canvas.setDotsPerMeterY(Target.dotsPerMeterY());
    Canvas.fill(Background);
    QPainter DC(&Canvas);
    DC.setFont(Font);
    DC.translate(-Board.Left, -Board.Top);
    DrawOutlinedText(DC, Board, Text);
    return Canvas;
}
