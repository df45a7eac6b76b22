#pragma once
// Banners rendered once per text and reused on every frame that shows them.
#include <cstdint>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>

#include "boardview/GridTypes.h"

class QPainter;
class QString;

class TBannerCache {
public:
    // Forgets every banner rendered in another font.
    void SetFont(const QFont& Font);

    // Draws the banner of Code (with its Text) centred on Board, rendering it
    // first if this is the first time it is shown on a target like DC's.
    void Draw(QPainter& DC, const QImage& Target, const TRect& Board, std::int32_t Code, const QString& Text);

private:
    struct TBanner {
        std::int32_t Code;
        qreal DevicePixelRatio;
        TRect Board;
        QPoint Offset; // in device pixels
        QImage Image;
    };

    const TBanner& Find(const QImage& Target, const TRect& Board, std::int32_t Code, const QString& Text);
    TBanner Render(const QImage& Target, const TRect& Board, std::int32_t Code, const QString& Text) const;
    QImage RenderOver(const QImage& Target, const TRect& Board, const QString& Text, Qt::GlobalColor Background) const;

    QFont Font;
    std::vector<TBanner> Banners;
};
