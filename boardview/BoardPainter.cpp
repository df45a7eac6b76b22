#include "boardview/BoardPainter.h"

#include <QPainter>

#include "boardview/GameImages.h"
#include "boardview/SquareGrid.h"

TBoardPainter::TBoardPainter(const TSquareGrid& Grid, const TImageList& ListIcon,
                             const TImageList& ListIcon2)
    : Grid(Grid), Tiles(Grid, ListIcon, ListIcon2)
{
}

void TBoardPainter::SetBannerFont(const QFont& Font)
{
    Banners.SetFont(Font);
    Composed.reset();
}

TRect TBoardPainter::BoardRect() const { return {0, 0, Grid.Width(), Grid.Height()}; }

bool TBoardPainter::Paint(QImage& BackBuffer, const TGameState& State)
{
    Tiles.Prepare(BackBuffer);
    const TBoardKey Key = BoardKeyOf(State);
    if (Composed == Key && ComposedInto == BackBuffer.cacheKey() && ComposedFrom == Tiles.EmptyBoard().cacheKey())
        return false;
    {
        QPainter DC(&BackBuffer);
        // Everything but the banner is opaque and replaces what lies below.
        DC.setCompositionMode(QPainter::CompositionMode_Source);
        DC.drawImage(0, 0, Tiles.EmptyBoard());
        DrawCells(DC, State);
        DC.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (Key.Banner != NoBanner)
            Banners.Draw(DC, BackBuffer, BoardRect(), Key.Banner, BannerText(Key.Banner));
    }
    Composed = Key;
    ComposedInto = BackBuffer.cacheKey();
    ComposedFrom = Tiles.EmptyBoard().cacheKey();
    return true;
}

void TBoardPainter::DrawCells(QPainter& DC, const TGameState& State) const
{
    // Column by column, each from top to bottom.
    for (std::int32_t Col = 0; Col < Grid.ColCount(); ++Col)
        for (std::int32_t Row = 0; Row < Grid.RowCount(); ++Row) {
            const TRect R = Grid.CellRect(Col, Row);
            const bool Selected = State.Selected.Col == Col && State.Selected.Row == Row;
            DC.drawImage(R.Left, R.Top, CellTile(State.Cells[Row][Col], State.Marks[Row][Col], Selected));
        }
}

const QImage& TBoardPainter::CellTile(std::int32_t Kind, TCellMark Mark, bool Selected) const
{
    switch (Mark) {
    case cmNormal:
        return Tiles.Animal(Kind, Selected);
    case cmMatched:
    case cmSwept:
        return Tiles.Animal(Kind + TGameImages::ExcitedOffset, Selected);
    default:
        return Tiles.Burst(TGameImages::BurstIndex, Selected);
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
