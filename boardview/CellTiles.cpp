/*
 * Renders each picture once over a plain and once over a selected cell background, next to an
 * empty board with its grid lines. Prepare compares the grid's look and the buffer's format with
 * the last build and redraws everything on a difference. It has to run before Animal or Burst,
 * which only look up finished tiles.
 */
#include "boardview/CellTiles.h"

#include <QPainter>

#include "boardview/ImageList.h"
#include "boardview/SquareGrid.h"

namespace {
constexpr TColor Background = clWhite;
constexpr TColor SelectionFrame = clBlack;
constexpr TColor SelectionFill = clMaroon;
} // namespace

void DrawSelection(QPainter& DC, const TRect& R)
{
    const QRect Square(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
    DC.fillRect(Square, ToQColor(SelectionFrame));
    // A 32-pixel square keeps a 30-pixel red inside.
    DC.fillRect(Square.adjusted(1, 1, -1, -1), ToQColor(SelectionFill));
}

TCellTiles::TCellTiles(const TSquareGrid& Grid, const TImageList& ListIcon, const TImageList& ListIcon2)
    : Grid(Grid), ListIcon(ListIcon), ListIcon2(ListIcon2)
{
}

TCellTiles::TKey TCellTiles::KeyFor(const QImage& BackBuffer) const
{
    return {Grid.CellSize(), Grid.LineWidth(), Grid.PenColor(), BackBuffer.devicePixelRatio(),
            BackBuffer.format()};
}

void TCellTiles::Prepare(const QImage& BackBuffer)
{
    const TKey Key = KeyFor(BackBuffer);
    if (Built && Key == BuiltFor)
        return;
    Build(Key);
    BuiltFor = Key;
    Built = true;
}

const QImage& TCellTiles::Animal(int Index, bool IsSelected) const
{
    // at() throws on an index outside the list, as any index is before the first Prepare.
    return (IsSelected ? Selected : Plain).at(static_cast<std::size_t>(Index));
}

const QImage& TCellTiles::Burst(int Index, bool IsSelected) const
{
    // Burst tiles follow ListIcon's: with 16 pictures there, burst 0 is tile 16.
    return Animal(ListIcon.Count() + Index, IsSelected);
}

// An image in the back buffer's own format and resolution, so that copying
// it is a plain block copy.
QImage TCellTiles::NewImage(const TKey& Key, std::int32_t Width, std::int32_t Height) const
{
    // Size in device pixels: 32 at ratio 1.5 gives 48.
    QImage Image((QSizeF(Width, Height) * Key.DevicePixelRatio).toSize(), Key.Format);
    Image.setDevicePixelRatio(Key.DevicePixelRatio);
    return Image;
}

QImage TCellTiles::Tile(const TKey& Key, const QImage& Picture, bool IsSelected) const
{
    QImage Result = NewImage(Key, Key.CellSize, Key.CellSize);
    Result.fill(ToQColor(Background));
    QPainter DC(&Result);
    if (IsSelected)
        DrawSelection(DC, {0, 0, Key.CellSize, Key.CellSize});
    DC.drawImage(0, 0, Picture);
    return Result;
}

void TCellTiles::Build(const TKey& Key)
{
    FEmptyBoard = NewImage(Key, Grid.Width(), Grid.Height());
    FEmptyBoard.fill(ToQColor(Background));
    {
        // The scope ends painting before the image is used.
        QPainter DC(&FEmptyBoard);
        Grid.DrawGrid(DC, 0, 0);
    }
    // References handed out earlier by Animal or Burst die here.
    Plain.clear();
    Selected.clear();
    // This order is what Burst's offset relies on.
    for (const TImageList* List : {&ListIcon, &ListIcon2})
        for (int Index = 0; Index < List->Count(); ++Index) {
            Plain.push_back(Tile(Key, List->Image(Index), false));
            Selected.push_back(Tile(Key, List->Image(Index), true));
        }
}
