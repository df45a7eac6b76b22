// Renders every picture enlarged eight times onto one sheet, and a composed
// board, so the pixel art can be looked at as a player would see it.
// Usage: boardview_contact_sheet SHEET.png BOARD.png
#include <cstdio>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include "boardview/BoardPainter.h"
#include "boardview/GameImages.h"
#include "boardview/SquareGrid.h"
#include "platform/widgets/FontStandIns.h"
#include "tests/support/BoardFixture.h"

namespace {

constexpr int Zoom = 8;
constexpr int Gap = 12;
constexpr int LabelHeight = 20;

// A light checkerboard shows which pixels are transparent.
void DrawChecks(QPainter& DC, const QRect& Area)
{
    // Half a picture pixel, 4 sheet pixels, so each transparent picture pixel shows two by two
    // checks and can't be taken for a flat grey one.
    const int Check = Zoom / 2;
    for (int Y = Area.top(); Y <= Area.bottom(); Y += Check)
        for (int X = Area.left(); X <= Area.right(); X += Check)
            DC.fillRect(QRect(X, Y, Check, Check).intersected(Area),
                        ((X - Area.left()) / Check + (Y - Area.top()) / Check) % 2 ? QColor(200, 200, 200)
                                                                                   : QColor(235, 235, 235));
}

// Draws one picture enlarged with its label at (X, Y); returns the x after it.
int DrawEnlarged(QPainter& DC, int X, int Y, const QImage& Picture, const QString& Label)
{
    // Y is the top of the label; the picture starts LabelHeight below it, so a row needs room for
    // both.
    const QRect Area(X, Y + LabelHeight, Picture.width() * Zoom, Picture.height() * Zoom);
    DC.drawText(X, Y + LabelHeight - 5, Label);
    DrawChecks(DC, Area);
    DC.drawImage(Area.topLeft(), ScaledPixelArt(Picture, Zoom));
    // QRect::right() is the last column inside, hence the 1. A picture 32 pixels wide drawn at x
    // 12 ends in column 267, and 280 comes back, which is also where the next cell starts in
    // ContactSheet's rows.
    return Area.right() + 1 + Gap;
}

QImage ContactSheet(const TGameImages& Images)
{
    // Cells are sized for pictures 32 pixels square: 268 across and 288 down, which makes the
    // sheet 2156 by 1164. A wider picture in the first two rows would run into its neighbour.
    const int Cell = 32 * Zoom + Gap, Row = 32 * Zoom + LabelHeight + Gap;
    QImage Sheet(8 * Cell + Gap, 4 * Row + Gap, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    QPainter DC(&Sheet);
    for (int Index = 0; Index < Images.ListIcon.Count(); ++Index)
        DrawEnlarged(DC, Gap + (Index % 8) * Cell, Gap + (Index / 8) * Row, Images.ListIcon.Image(Index),
                     QStringLiteral("ListIcon %1").arg(Index));
    // Widths differ in this row, so the x each call returns places the next picture, instead of a
    // fixed cell.
    int X = DrawEnlarged(DC, Gap, Gap + 2 * Row, Images.ListIcon2.Image(0), QStringLiteral("ListIcon2 0"));
    for (int Index = 0; Index < Images.ImglStatus.Count(); ++Index)
        X = DrawEnlarged(DC, X, Gap + 2 * Row, Images.ImglStatus.Image(Index),
                         QStringLiteral("ImglStatus %1").arg(Index));
    X = DrawEnlarged(DC, X, Gap + 2 * Row, Images.MainIcon.pixmap(32).toImage(), QStringLiteral("icon 32"));
    DrawEnlarged(DC, X, Gap + 2 * Row, Images.MainIcon.pixmap(16).toImage(), QStringLiteral("icon 16"));
    DrawEnlarged(DC, Gap, Gap + 3 * Row, Images.Strip, QStringLiteral("strip"));
    return Sheet;
}

TGameState SampleGame()
{
    TGameState State = StateDrawnFromSeed(2024);
    for (int Col = 2; Col < 5; ++Col)
        State.Marks[6][Col] = cmMatched;
    State.Marks[1][6] = cmRemoved;
    State.Cells[0][0] = EmptyKind;
    State.Selected = {3, 1};
    State.Chain = 1;
    return State;
}

QImage ComposedBoard(const TGameImages& Images)
{
    TSquareGrid BoardGrid;
    SetUpBoardGrid(BoardGrid, Images.ListIcon.Width());
    TBoardPainter Painter(BoardGrid, Images.ListIcon, Images.ListIcon2);
    QFont WindowFont(QStringLiteral("Century Gothic"));
    WindowFont.setBold(true);
    Painter.SetBannerFont(BannerFontFrom(WindowFont));
    // Sized from the grid, so only after SetUpBoardGrid: a new grid is still 210 by 210.
    QImage BackBuffer(BoardGrid.Width(), BoardGrid.Height(), QImage::Format_RGB32);
    Painter.Paint(BackBuffer, SampleGame());
    return BackBuffer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SHEET.png BOARD.png\n", argv[0]);
        return 2;
    }
    // Has to exist before the fonts and pixmaps below are used; Qt needs the application object
    // for both.
    QGuiApplication App(argc, argv);
    RegisterFontSubstitutes();
    const TGameImages Images;
    // The && stops at the first failure: when the sheet can't be saved, the board is neither
    // composed nor written. Exit code 1 tells this from 2, wrong arguments.
    const bool Saved = ContactSheet(Images).save(QString::fromLocal8Bit(argv[1])) &&
                       ComposedBoard(Images).save(QString::fromLocal8Bit(argv[2]));
    if (!Saved)
        std::fprintf(stderr, "could not write the pictures\n");
    return Saved ? 0 : 1;
}
