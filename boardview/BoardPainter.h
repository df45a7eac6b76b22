#pragma once
// Composes the board into the window's back buffer: white background, grid
// lines, the selection, one picture per cell chosen by its mark and kind,
// and the banner of a chain or of a board without moves. Copying the buffer
// to the screen is the window's.
//
// It runs on every visible change, so a frame only copies what is prepared
// once: the empty board, every cell picture on its background, every banner.
// Only the board area, Grid.Width() x Grid.Height() from (0, 0), is written.
#include <cstdint>
#include <optional>

#include <QString>

#include "boardview/BannerCache.h"
#include "boardview/CellTiles.h"
#include "boardview/GridTypes.h"
#include "engine/VertialField.h"

class QFont;
class QImage;
class QPainter;
class TImageList;
class TSquareGrid;

class TBoardPainter {
public:
    // ListIcon: the animals by kind (kind + 8 highlighted); ListIcon2: the burst.
    TBoardPainter(const TSquareGrid& Grid, const TImageList& ListIcon, const TImageList& ListIcon2);

    // The font of the banners (the window's font at its banner size).
    void SetBannerFont(const QFont& Font);

    // Composes the board of State, unless BackBuffer still holds exactly
    // that board from the last call (nothing touched it since): a frame in
    // which only the figures changed leaves the board alone. Returns whether
    // it composed.
    bool Paint(QImage& BackBuffer, const TGameState& State);

    TRect BoardRect() const;

private:
    void DrawCells(QPainter& DC, const TGameState& State) const;
    const QImage& CellTile(std::int32_t Kind, TCellMark Mark, bool Selected) const;

    const TSquareGrid& Grid;
    TCellTiles Tiles;
    TBannerCache Banners;
    // The board last composed, and the buffer and tiles it went into, by
    // their cache keys (which change whenever an image is written).
    std::optional<TBoardKey> Composed;
    qint64 ComposedInto = 0;
    qint64 ComposedFrom = 0;
};

// The board's grid as the game shows it: white lines 3 pixels wide around
// cells of CellSize (the animal pictures' width), set in this order.
void SetUpBoardGrid(TSquareGrid& Grid, std::int32_t CellSize);
// The banners' font: the window's font at 18 points, at the 96 pixels per
// inch the layouts were made for.
QFont BannerFontFrom(const QFont& WindowFont);

// "!!! NO MOVE !!!", "CHAIN BONUS X n" or the empty text.
QString BannerText(std::int32_t Code);
