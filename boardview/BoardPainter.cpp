#include "boardview/BoardPainter.h"

#include <QImage>
#include <QPainter>

#include "boardview/GameImages.h"
#include "boardview/ImageList.h"
#include "boardview/OutlinedText.h"
#include "boardview/SquareGrid.h"
#include "platform/widgets/FrameEdges.h"

namespace {
constexpr TColor Background = clWhite;
constexpr TColor SelectionFrame = clBlack;
constexpr TColor SelectionFill = clMaroon;
// The keyboard's cursor: a blue square in the white line bands around its
// cell, unlike the selection's filled dark red and clear of the animal.
constexpr TColor CursorFrame = clBlue;

// The selection square over a cell: a one-pixel black frame just inside R,
// filled with dark red.
void DrawSelection(QPainter& DC, const TRect& R)
{
    const QRect Square = ToQRect(R);
    DC.fillRect(Square, ToQColor(SelectionFrame));
    DC.fillRect(Square.adjusted(1, 1, -1, -1), ToQColor(SelectionFill));
}

// A frame as wide as the line band, so that it lies in the white lines and
// leaves the cell's picture and selection alone.
void DrawCursor(QPainter& DC, const TRect& R, int Band)
{
    if (IsEmptyRect(R))
        return;
    const QColor Colour = ToQColor(CursorFrame);
    FillFrameEdges(DC, ToQRect(R), Band, Colour, Colour);
}

} // namespace

TBoardPainter::TBoardPainter(const TSquareGrid& Grid, const TImageList& ListIcon, const TImageList& ListIcon2)
    : Grid(Grid), ListIcon(ListIcon), ListIcon2(ListIcon2)
{
}

void TBoardPainter::SetBannerFont(const QFont& Font)
{
    BannerFont = Font;
    Composed.reset();
}

void TBoardPainter::SetCursor(TCell Cell) { Cursor = Cell; }

void TBoardPainter::SetPaused(bool Value) { Paused = Value; }

TRect TBoardPainter::BoardRect() const { return {0, 0, Grid.Width(), Grid.Height()}; }

TRect TBoardPainter::CursorRect(TCell Cell) const
{
    if (Cell == NoCell)
        return {0, 0, 0, 0};
    const TRect R = Grid.CellRect(Cell.Col, Cell.Row);
    const std::int32_t Band = Grid.LineWidth();
    return {R.Left - Band, R.Top - Band, R.Right + Band, R.Bottom + Band};
}

TRect TBoardPainter::Paint(QImage& BackBuffer, const TGameState& State)
{
    const TComposed Now{
        BoardKeyOf(State), {Grid.CellSize(), Grid.LineWidth(), Grid.PenColor()}, BackBuffer.cacheKey(), Cursor, Paused};
    if (Composed == Now)
        return {0, 0, 0, 0};
    const TRect Changed = ChangedArea(Now);
    {
        QPainter DC(&BackBuffer);
        Compose(DC, State, Now.Board.Banner);
    }
    Composed = Now;
    Composed->Buffer = BackBuffer.cacheKey();
    return Changed;
}

std::optional<TBoardKey> TBoardPainter::ComposedBoard() const
{
    if (!Composed || Composed->Paused)
        return std::nullopt;
    return Composed->Board;
}

TRect TBoardPainter::ChangedArea(const TComposed& Now) const
{
    // A banner lies across cells and lines alike; anything but the cells
    // changing means the buffer holds something else.
    if (!Composed || Composed->Look != Now.Look || Composed->Buffer != Now.Buffer ||
        Composed->Board.Banner != Now.Board.Banner || Composed->Paused != Now.Paused)
        return BoardRect();
    const TBoardKey& Before = Composed->Board;
    TRect Area{0, 0, 0, 0};
    for (std::int32_t Row = 0; Row < Grid.RowCount(); ++Row)
        for (std::int32_t Col = 0; Col < Grid.ColCount(); ++Col) {
            const TCell Cell{Row, Col};
            const bool Same = Before.Cells[Row][Col] == Now.Board.Cells[Row][Col] &&
                              Before.Marks[Row][Col] == Now.Board.Marks[Row][Col] &&
                              (Before.Selected == Cell) == (Now.Board.Selected == Cell);
            if (!Same)
                Area = UnionRect(Area, Grid.CellRect(Col, Row));
        }
    if (Composed->Cursor != Now.Cursor)
        Area = UnionRect(UnionRect(Area, CursorRect(Composed->Cursor)), CursorRect(Now.Cursor));
    return Area;
}

void TBoardPainter::Compose(QPainter& DC, const TGameState& State, std::int32_t Banner) const
{
    const TRect Board = BoardRect();
    const QRect Area = ToQRect(Board);
    // The vertical grid lines run a pixel past the board's bottom; the rest
    // of the buffer is not the board's.
    DC.setClipRect(Area);
    DC.fillRect(Area, ToQColor(Background));
    DC.setFont(BannerFont);
    if (Paused) {
        DrawOutlinedText(DC, Board, PausedBannerText());
        return;
    }
    Grid.DrawGrid(DC, 0, 0);
    DrawCells(DC, State);
    DrawCursor(DC, CursorRect(Cursor), Grid.LineWidth());
    DrawOutlinedText(DC, Board, BannerText(Banner));
}

void TBoardPainter::DrawCells(QPainter& DC, const TGameState& State) const
{
    // Column by column, each from top to bottom.
    for (std::int32_t Col = 0; Col < Grid.ColCount(); ++Col)
        for (std::int32_t Row = 0; Row < Grid.RowCount(); ++Row) {
            const TRect R = Grid.CellRect(Col, Row);
            if (State.Selected == TCell{Row, Col})
                DrawSelection(DC, R);
            DrawCellPicture(DC, R, State.Cells[Row][Col], State.Marks[Row][Col]);
        }
}

// Drawn through its transparency, so the background or the selection square
// shows around the animal.
void TBoardPainter::DrawCellPicture(QPainter& DC, const TRect& R, std::int32_t Kind, TCellMark Mark) const
{
    switch (Mark) {
    case cmNormal: ListIcon.Draw(DC, R.Left, R.Top, Kind); break;
    case cmMatched:
    case cmSwept: ListIcon.Draw(DC, R.Left, R.Top, Kind + TGameImages::ExcitedOffset); break;
    default: ListIcon2.Draw(DC, R.Left, R.Top, TGameImages::BurstIndex); break;
    }
}

void SetUpBoardGrid(TSquareGrid& Grid, std::int32_t CellSize)
{
    Grid.SetLineWidth(3);
    Grid.SetPenColor(clWhite);
    Grid.SetCellSize(CellSize);
}

QFont BannerFontFrom(const QFont& WindowFont)
{
    constexpr int BannerPixelHeight = 24; // 18 points at 96 pixels per inch
    QFont Font = WindowFont;
    Font.setPixelSize(BannerPixelHeight);
    return Font;
}

QString BannerText(std::int32_t Code)
{
    if (Code == NoMoveBanner)
        return QStringLiteral("!!! NO MOVE !!!");
    if (Code == NoBanner)
        return QString();
    return QStringLiteral("CHAIN BONUS X %1").arg(Code);
}

QString PausedBannerText() { return QStringLiteral("PAUSED"); }
