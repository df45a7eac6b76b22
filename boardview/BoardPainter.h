#pragma once
// Composes the board into the window's back buffer: white background, grid
// lines, the selection, one picture per cell chosen by its mark and kind,
// and the banner of a chain or of a board without moves. Copying the buffer
// to the screen is the window's.
//
// Only the board area, Grid.Width() x Grid.Height() from (0, 0), is written,
// at the buffer's device pixel ratio: the lines, the selection and the
// banner come out sharp on a dense screen, and the pixel art is enlarged
// pixel by pixel.
#include <cstdint>
#include <optional>

#include <QFont>
#include <QString>

#include "boardview/FrameKeys.h"
#include "boardview/GridTypes.h"
#include "boardview/TColor.h"
#include "engine/VertialField.h"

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
    // The keyboard's cursor, framed in the line bands around its cell;
    // NoCell draws none.
    void SetCursor(TCell Cell);
    // While paused the board is covered by the "PAUSED" banner: nothing on
    // it can be planned on a stopped clock.
    void SetPaused(bool Value);

    // Composes the board of State, unless BackBuffer still holds exactly
    // that board from the last call (nothing touched it since): a frame in
    // which only the figures changed leaves the board alone. Returns the
    // part of the board whose pixels may differ from the last composition:
    // empty when it composed nothing, the cells that changed when only
    // cells did (a swap shows two), the whole board otherwise.
    TRect Paint(QImage& BackBuffer, const TGameState& State);

    TRect BoardRect() const;
    // The board as the buffer holds it now, the last composed one; none
    // before any composition or while the pause covers it.
    std::optional<TBoardKey> ComposedBoard() const;

private:
    // What a composed board depends on besides the state.
    struct TGridLook {
        std::int32_t CellSize;
        std::int32_t LineWidth;
        TColor PenColor;
        friend bool operator==(const TGridLook&, const TGridLook&) = default;
    };
    struct TComposed {
        TBoardKey Board;
        TGridLook Look;
        qint64 Buffer; // the buffer's cache key, which changes whenever it is written
        TCell Cursor;
        bool Paused;
        friend bool operator==(const TComposed&, const TComposed&) = default;
    };

    TRect ChangedArea(const TComposed& Now) const;
    void Compose(QPainter& DC, const TGameState& State, std::int32_t Banner) const;
    void DrawCells(QPainter& DC, const TGameState& State) const;
    void DrawCellPicture(QPainter& DC, const TRect& R, std::int32_t Kind, TCellMark Mark) const;
    TRect CursorRect(TCell Cell) const;

    const TSquareGrid& Grid;
    const TImageList& ListIcon;
    const TImageList& ListIcon2;
    QFont BannerFont;
    TCell Cursor = NoCell;
    bool Paused = false;
    std::optional<TComposed> Composed;
};

// The board's grid as the game shows it: white lines 3 pixels wide around
// cells of CellSize (the animal pictures' width), set in this order.
void SetUpBoardGrid(TSquareGrid& Grid, std::int32_t CellSize);
// The banners' font: the window's font at 18 points, at the 96 pixels per
// inch the layouts were made for.
QFont BannerFontFrom(const QFont& WindowFont);

// "!!! NO MOVE !!!", "CHAIN BONUS X n" or the empty text.
QString BannerText(std::int32_t Code);
// The banner over a paused board.
QString PausedBannerText();
