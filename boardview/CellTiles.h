#pragma once
// What the board is composed of, prepared once for a grid and a back buffer:
// the empty board (white, with its grid lines) and every cell picture
// already laid over its cell's background, plain or selected. A frame then
// only copies opaque blocks, which costs a fraction of blending 64 pictures
// and drawing the lines anew, and lands the very same pixels, because a cell's
// interior is always the white background (or the selection square) when its
// picture is drawn.
#include <cstdint>
#include <vector>

#include <QImage>

#include "boardview/GridTypes.h"
#include "boardview/TColor.h"

class QPainter;
class TImageList;
class TSquareGrid;

class TCellTiles {
public:
    TCellTiles(const TSquareGrid& Grid, const TImageList& ListIcon, const TImageList& ListIcon2);

    // Makes the tiles fit the grid's current sizes and colours and the back
    // buffer's format and resolution; rebuilds only when one of them changed.
    void Prepare(const QImage& BackBuffer);

    const QImage& EmptyBoard() const { return FEmptyBoard; }
    // A picture of ListIcon, over a plain or a selected cell.
    const QImage& Animal(int Index, bool Selected) const;
    // A picture of ListIcon2, over a plain or a selected cell.
    const QImage& Burst(int Index, bool Selected) const;

private:
    struct TKey {
        std::int32_t CellSize;
        std::int32_t LineWidth;
        TColor PenColor;
        qreal DevicePixelRatio;
        QImage::Format Format;
        friend bool operator==(const TKey&, const TKey&) = default;
    };

    TKey KeyFor(const QImage& BackBuffer) const;
    void Build(const TKey& Key);
    QImage NewImage(const TKey& Key, std::int32_t Width, std::int32_t Height) const;
    QImage Tile(const TKey& Key, const QImage& Picture, bool Selected) const;

    const TSquareGrid& Grid;
    const TImageList& ListIcon;
    const TImageList& ListIcon2;
    bool Built = false;
    TKey BuiltFor{};
    QImage FEmptyBoard;
    // ListIcon's pictures, then ListIcon2's; plain and selected.
    std::vector<QImage> Plain;
    std::vector<QImage> Selected;
};

// The selection square over a cell: a one-pixel black frame just inside R,
// filled with dark red.
void DrawSelection(QPainter& DC, const TRect& R);
