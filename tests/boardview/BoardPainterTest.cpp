// The board composition: background, selection, one picture per cell by
// mark and kind, and the banners.
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

#include "boardview/BoardInput.h"
#include "boardview/BoardKeys.h"
#include "boardview/BoardPainter.h"
#include "boardview/GameImages.h"
#include "boardview/OutlinedText.h"
#include "boardview/SquareGrid.h"

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Maroon = qRgb(128, 0, 0);
const QRgb Untouched = qRgb(0, 90, 40);

const TGameImages& Images()
{
    // Loaded at the first call, not during static initialisation, and shared by the tests that
    // follow.
    static const TGameImages Loaded;
    return Loaded;
}

QFont BannerFont()
{
    QFont Font(QStringLiteral("Century Gothic"));
    Font.setBold(true);
    Font.setPointSize(18);
    return Font;
}

// A state from an ASCII board: a digit is a kind, '.' an empty cell; marks
// from a second board: '.' normal, 'm' matched, 'r' removed, 's' swept.
TGameState StateOf(const char* const Kinds[BoardSize], const char* const Marks[BoardSize] = nullptr)
{
    TGameState State;
    for (int Row = 0; Row < BoardSize; ++Row)
        for (int Col = 0; Col < BoardSize; ++Col) {
            const char K = Kinds[Row][Col];
            // The digit's value is the kind, '5' giving 5. The first index is the row, so a board
            // written as eight strings reads as it looks on the screen.
            State.Cells[Row][Col] = K == '.' ? EmptyKind : K - '0';
            const char M = Marks ? Marks[Row][Col] : '.';
            State.Marks[Row][Col] = M == 'm' ? cmMatched : M == 'r' ? cmRemoved : M == 's' ? cmSwept : cmNormal;
        }
    return State;
}

const char* const EmptyBoard[BoardSize] = {"........", "........", "........", "........",
                                           "........", "........", "........", "........"};

class BoardPainterTest : public testing::Test {
protected:
    // The painter gets the grid before the grid has its sizes and colour, which the body then
    // sets; GridLinesFollowTheGridAsItIsNow depends on later changes reaching the painter too.
    BoardPainterTest() : Painter(BoardGrid, Images().ListIcon, Images().ListIcon2)
    {
        BoardGrid.SetLineWidth(3);
        BoardGrid.SetPenColor(clWhite);
        BoardGrid.SetCellSize(Images().ListIcon.Width());
        Painter.SetBannerFont(BannerFont());
        BackBuffer.fill(Untouched);
    }

    // Returns the fixture's one buffer by reference: the next call paints into the same image, so
    // a test that needs both pictures has to copy the first.
    const QImage& Compose(const TGameState& State)
    {
        Painter.Paint(BackBuffer, State);
        return BackBuffer;
    }

    // The cell's 32 x 32 as composed.
    QImage CellPixels(std::int32_t Col, std::int32_t Row) const
    {
        // CellRect takes the column first, while TCell and the state's arrays take the row first,
        // so the two orders change places between a test's setup and its checks.
        const TRect R = BoardGrid.CellRect(Col, Row);
        return BackBuffer.copy(ToQRect(R));
    }

    // What a picture looks like drawn over a background of one colour.
    static QImage Over(QRgb Background, const QImage& Picture)
    {
        QImage Result(Picture.size(), QImage::Format_RGB32);
        Result.fill(Background);
        QPainter DC(&Result);
        DC.drawImage(0, 0, Picture);
        return Result;
    }

    // Declared before Painter, whose constructor is given it: members are constructed in the order
    // of declaration.
    TSquareGrid BoardGrid;
    TBoardPainter Painter;
    QImage BackBuffer{400, 360, QImage::Format_RGB32};
};

TEST_F(BoardPainterTest, EmptyBoardIsWhiteAndOnlyTheBoardAreaIsTouched)
{
    const QImage& Buffer = Compose(StateOf(EmptyBoard));
    // The board is 8 cells of 32 pixels and 9 lines of 3, 256 + 27 = 283, so its last pixel is
    // 282. The buffer of 400 x 360 leaves room to the right and below for stray painting to show.
    for (int Y = 0; Y < Buffer.height(); ++Y)
        for (int X = 0; X < Buffer.width(); ++X)
            ASSERT_EQ(Buffer.pixel(X, Y), X < 283 && Y < 283 ? White : Untouched) << "at (" << X << ", " << Y << ")";
}

TEST_F(BoardPainterTest, GridLinesFollowTheGridAsItIsNow)
{
    // Composed once with white lines, so that the second call meets a board whose state is the
    // same and has only the grid's new colour to go by.
    Compose(StateOf(EmptyBoard));
    BoardGrid.SetPenColor(0x00FF0000); // blue, to see the lines on the white board
    const QImage& Buffer = Compose(StateOf(EmptyBoard));
    QImage Expected(Buffer.size(), QImage::Format_RGB32);
    Expected.fill(Untouched);
    {
        QPainter DC(&Expected);
        DC.fillRect(0, 0, 283, 283, Qt::white);
        BoardGrid.DrawGrid(DC, 0, 0);
    }
    EXPECT_EQ(Buffer.copy(0, 0, 283, 283), Expected.copy(0, 0, 283, 283));
    // The leftmost line covers x 0 to 2. A fixed colour is checked as well, because the comparison
    // above would also hold if both pictures lacked the lines.
    EXPECT_EQ(Buffer.pixel(1, 100), qRgb(0, 0, 255));
}

TEST_F(BoardPainterTest, SelectionIsADarkRedSquareWithABlackFrameAtThatCellOnly)
{
    TGameState State = StateOf(EmptyBoard);
    State.Selected = {1, 6}; // row 1, column 6
    Compose(State);
    for (int Col = 0; Col < 8; ++Col)
        for (int Row = 0; Row < 8; ++Row) {
            SCOPED_TRACE(testing::Message() << "col " << Col << " row " << Row);
            const QImage Cell = CellPixels(Col, Row);
            const bool Selected = Col == 6 && Row == 1;
            for (int Y = 0; Y < 32; ++Y)
                for (int X = 0; X < 32; ++X) {
                    const bool Frame = X == 0 || Y == 0 || X == 31 || Y == 31;
                    const QRgb Expected = !Selected ? White : Frame ? Black : Maroon;
                    ASSERT_EQ(Cell.pixel(X, Y), Expected) << "at (" << X << ", " << Y << ")";
                }
        }
    // The lines around the square stay white.
    const TRect R = BoardGrid.CellRect(6, 1);
    EXPECT_EQ(BackBuffer.pixel(R.Left - 1, R.Top + 5), White);
    EXPECT_EQ(BackBuffer.pixel(R.Right, R.Top + 5), White);
}

TEST_F(BoardPainterTest, SelectedAnimalStandsOnTheSquare)
{
    const char* const Kinds[BoardSize] = {"........", "........", "...5....", "........",
                                          "........", "........", "........", "........"};
    TGameState State = StateOf(Kinds);
    State.Selected = {2, 3};
    Compose(State);
    // Built from the back: black, a maroon square one pixel smaller on each side, which leaves the
    // frame, and the picture on top, whose transparent pixels let both show.
    QImage Square(32, 32, QImage::Format_RGB32);
    Square.fill(Black);
    {
        QPainter DC(&Square);
        DC.fillRect(1, 1, 30, 30, ToQColor(clMaroon));
        DC.drawImage(0, 0, Images().ListIcon.Image(5));
    }
    EXPECT_EQ(CellPixels(3, 2), Square);
}

TEST_F(BoardPainterTest, EachCellShowsThePictureOfItsMarkAndKind)
{
    // Column 0 normal, column 1 matched, column 2 swept, column 3 removed;
    // row r holds kind r (row 0: empty cells).
    const char* const Kinds[BoardSize] = {"........", "1111....", "2222....", "3333....",
                                          "4444....", "5555....", "6666....", "7777...."};
    const char* const Marks[BoardSize] = {".msr....", ".msr....", ".msr....", ".msr....",
                                          ".msr....", ".msr....", ".msr....", ".msr...."};
    Compose(StateOf(Kinds, Marks));
    const TImageList& ListIcon = Images().ListIcon;
    const QImage& Burst = Images().ListIcon2.Image(0);
    // The pictures of marked animals stand eight places after the plain ones: kind 3 is picture 3
    // when normal and 11 when matched or swept. Kind 0 is the empty cell, so row 0 is checked with
    // pictures 0 and 8.
    for (int Kind = 0; Kind <= KindCount; ++Kind) {
        SCOPED_TRACE(testing::Message() << "kind " << Kind);
        const int Row = Kind;
        EXPECT_EQ(CellPixels(0, Row), Over(White, ListIcon.Image(Kind))) << "normal";
        EXPECT_EQ(CellPixels(1, Row), Over(White, ListIcon.Image(Kind + 8))) << "matched";
        EXPECT_EQ(CellPixels(2, Row), Over(White, ListIcon.Image(Kind + 8))) << "swept";
        EXPECT_EQ(CellPixels(3, Row), Over(White, Burst)) << "removed, whatever the kind";
    }
    // Empty cells show only the background, however they are marked.
    const QImage Blank = Over(White, ListIcon.Image(0));
    // Column 3 is not among them: a removed cell shows the burst even when it is empty, as the
    // loop above checks in row 0.
    for (int Col = 0; Col < 3; ++Col)
        EXPECT_EQ(CellPixels(Col, 0), Blank) << "col " << Col;
    EXPECT_NE(Over(White, Burst), Blank);
}

TEST_F(BoardPainterTest, CellsAreNotTransposed)
{
    const char* const Kinds[BoardSize] = {".1......", "........", "........", "........",
                                          "........", "........", "........", "........"};
    Compose(StateOf(Kinds));
    // The 1 is at row 0, column 1. With the indices swapped it would appear at column 0, row 1,
    // which must be blank; a board symmetrical about its diagonal would hide the swap.
    EXPECT_EQ(CellPixels(1, 0), Over(White, Images().ListIcon.Image(1)));
    EXPECT_EQ(CellPixels(0, 1), Over(White, Images().ListIcon.Image(0)));
}

TEST(BoardBanner, TextFollowsPhaseAndChain)
{
    struct TCase {
        TGamePhase Phase;
        std::int32_t Chain;
        const char* Expected;
    };
    // The number shown is the chain plus one, and a chain of 0 shows none. The chain brings up the
    // banner even in gpIdle, while gpNoMove shows its own text whatever the chain. The last row
    // pins the overflow: 2147483647 + 1 wraps round to -2147483648.
    const TCase Cases[] = {
        {gpIdle, 0, ""},
        {gpCheckChain, 1, "CHAIN BONUS X 2"},
        {gpFall, 4, "CHAIN BONUS X 5"},
        {gpNoMove, 0, "!!! NO MOVE !!!"},
        {gpNoMove, 3, "!!! NO MOVE !!!"},
        {gpRebuild, 0, ""},
        {gpIdle, 0x7FFFFFFF, "CHAIN BONUS X -2147483648"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "phase " << int(Case.Phase) << " chain " << Case.Chain);
        TGameState State;
        State.Phase = Case.Phase;
        State.Chain = Case.Chain;
        EXPECT_EQ(BannerText(BannerCode(State)), QString::fromLatin1(Case.Expected));
    }
}

// The bounding box of the pixels a predicate picks, in the board area.
template <typename TPick>
QRect BoundsOf(const QImage& Image, TPick Pick)
{
    // A null rectangle, which |= replaces by the first pixel picked. If none is picked it stays
    // empty, and the caller can test for that.
    QRect Bounds;
    for (int Y = 0; Y < 283; ++Y)
        for (int X = 0; X < 283; ++X)
            if (Pick(Image.pixel(X, Y)))
                Bounds |= QRect(X, Y, 1, 1);
    return Bounds;
}

TEST(BoardBanner, OutlinedTextIsBlackWithAWhiteRimCentredOnTheBoard)
{
    // Midway between ink and rim, so both stand out from the canvas. The limits of 32 and 224
    // below leave out the blended pixels at the glyphs' edges.
    const QRgb Grey = qRgb(128, 128, 128);
    QImage Canvas(283, 283, QImage::Format_RGB32);
    Canvas.fill(Grey);
    {
        QPainter DC(&Canvas);
        DC.setFont(BannerFont());
        DrawOutlinedText(DC, {0, 0, 283, 283}, QStringLiteral("CHAIN BONUS X 2"));
    }
    const QRect Ink = BoundsOf(Canvas, [](QRgb P) { return qGray(P) < 32; });
    const QRect Rim = BoundsOf(Canvas, [](QRgb P) { return qGray(P) > 224; });
    ASSERT_FALSE(Ink.isEmpty());
    ASSERT_GT(Ink.width(), 100) << "a bold 18-point line of text";
    // Centred: the ink's middle within a pixel and a half of the board's.
    EXPECT_NEAR((Ink.left() + Ink.right()) / 2.0, 141.0, 1.5);
    EXPECT_NEAR((Ink.top() + Ink.bottom()) / 2.0, 141.0, 3.0);
    // The rim reaches two pixels beyond the ink on every side.
    EXPECT_NEAR(Rim.left(), Ink.left() - 2, 1);
    EXPECT_NEAR(Rim.right(), Ink.right() + 2, 1);
    EXPECT_NEAR(Rim.top(), Ink.top() - 2, 1);
    EXPECT_NEAR(Rim.bottom(), Ink.bottom() + 2, 1);
}

TEST(BoardBanner, EmptyTextDrawsNothing)
{
    QImage Canvas(283, 283, QImage::Format_RGB32);
    Canvas.fill(Untouched);
    const QImage Before = Canvas;
    {
        QPainter DC(&Canvas);
        DC.setFont(BannerFont());
        DrawOutlinedText(DC, {0, 0, 283, 283}, QString());
    }
    EXPECT_EQ(Canvas, Before);
}

TEST_F(BoardPainterTest, BannerIsDrawnOverTheCellsAsIfDrawnDirectly)
{
    const char* const Kinds[BoardSize] = {"12345671", "23456712", "34567123", "45671234",
                                          "56712345", "67123456", "71234567", "12345671"};
    // The first banner comes again after a different one, so a text kept from an earlier pass
    // would show as a mismatch.
    for (const auto& [Phase, Chain] :
         {std::pair{gpCheckChain, 1}, std::pair{gpNoMove, 2}, std::pair{gpCheckChain, 1}}) {
        SCOPED_TRACE(testing::Message() << "phase " << int(Phase) << " chain " << Chain);
        TGameState State = StateOf(Kinds);
        State.Phase = Phase;
        State.Chain = Chain;
        const QImage WithBanner = Compose(State);

        TGameState Plain = State;
        // Both are reset, since either alone can bring up a banner: gpNoMove with a chain of 0, or
        // a chain above 0 in gpIdle.
        Plain.Phase = gpIdle;
        Plain.Chain = 0;
        const QImage WithoutBanner = Compose(Plain);
        QImage Expected = WithoutBanner;
        {
            QPainter DC(&Expected);
            DC.setFont(BannerFont());
            DrawOutlinedText(DC, {0, 0, 283, 283}, BannerText(BannerCode(State)));
        }
        EXPECT_EQ(WithBanner, Expected);
        // Fails if the banner is missing from both pictures, which the comparison above would
        // accept.
        EXPECT_NE(WithBanner, WithoutBanner);
    }
}

TEST_F(BoardPainterTest, DenseBackBufferGetsWholePixelBlocks)
{
    BackBuffer = QImage(566, 566, QImage::Format_RGB32);
    BackBuffer.setDevicePixelRatio(2);
    TGameState State = StateOf(EmptyBoard);
    State.Cells[4][2] = 6;
    State.Selected = {4, 2};
    Painter.Paint(BackBuffer, State);
    QImage Square(32, 32, QImage::Format_RGB32);
    Square.fill(Black);
    {
        QPainter DC(&Square);
        DC.fillRect(1, 1, 30, 30, ToQColor(clMaroon));
        DC.drawImage(0, 0, Images().ListIcon.Image(6));
    }
    const TRect R = BoardGrid.CellRect(2, 4);
    // Each logical pixel has to be a uniform block of 2 x 2 device pixels: device (5, 7) of the
    // cell is compared with (2, 3) of the square. Smoothing between them would fail here.
    for (int Y = 0; Y < 64; ++Y)
        for (int X = 0; X < 64; ++X)
            ASSERT_EQ(BackBuffer.pixel(2 * R.Left + X, 2 * R.Top + Y), Square.pixel(X / 2, Y / 2))
                << "at (" << X << ", " << Y << ")";
}

TEST(BoardInput, ReleasePointGivesTheCellRowFirst)
{
    TSquareGrid G;
    G.SetLineWidth(3);
    G.SetCellSize(32);
    struct TCase {
        std::int32_t X, Y;
        TCell Expected;
    };
    // Points are x, y and the cells row, column: (40, 10) is row 0, column 1. The corner pixels
    // (0, 0) and (282, 282) lie on lines and still give a cell. The pitch is 35, and -3 / 35
    // truncates to 0, so a negative point needs a test of its own to give NoCell.
    const TCase Cases[] = {
        {40, 10, {0, 1}},  {10, 40, {1, 0}}, {282, 282, {7, 7}}, {0, 0, {0, 0}},
        {300, 50, NoCell}, {-3, 50, NoCell}, {50, -3, NoCell},   {50, 283, NoCell},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "(" << Case.X << ", " << Case.Y << ")");
        EXPECT_EQ(CellAtPoint(G, Case.X, Case.Y), Case.Expected);
    }
}

} // namespace

TEST_F(BoardPainterTest, RecomposesOnlyWhenTheBoardOrTheBufferChanged)
{
    TGameState State = StateOf(EmptyBoard);
    State.Cells[2][3] = 5;
    ASSERT_FALSE(IsEmptyRect(Painter.Paint(BackBuffer, State)));
    // Qt gives an image a new key when it is altered, so an equal key later means that nothing was
    // painted.
    const qint64 Composed = BackBuffer.cacheKey();

    // The figures and the gauge are not the board's.
    State.TimeLeft -= 600;
    State.Score += 350;
    State.Collected[5] = 3;
    EXPECT_TRUE(IsEmptyRect(Painter.Paint(BackBuffer, State)));
    EXPECT_EQ(BackBuffer.cacheKey(), Composed) << "the board's pixels were not touched";

    // Applied one after another to the same state, so each starts from what the ones before left.
    // The first Paint after a change must report an area, the second none, which shows the painter
    // has taken the new state as its last.
    const struct {
        const char* What;
        void (*Change)(TGameState& State);
    } Changes[] = {
        {"a cell", [](TGameState& S) { S.Cells[0][0] = 1; }},
        {"a mark", [](TGameState& S) { S.Marks[0][0] = cmMatched; }},
        {"the selection",
         [](TGameState& S) {
             S.Selected = {0, 0};
         }},
        {"the banner", [](TGameState& S) { S.Chain = 1; }},
    };
    for (const auto& Change : Changes) {
        Change.Change(State);
        EXPECT_FALSE(IsEmptyRect(Painter.Paint(BackBuffer, State))) << Change.What;
        EXPECT_TRUE(IsEmptyRect(Painter.Paint(BackBuffer, State))) << Change.What;
    }

    // Anything else drawn into the buffer is painted over.
    QPainter(&BackBuffer).fillRect(0, 0, 10, 10, Qt::green);
    // The state is unchanged, so the painter has to notice that the buffer itself is no longer
    // what it left. Pixel (1, 1) is on the corner of the lines, green before this call.
    EXPECT_EQ(Painter.Paint(BackBuffer, State), Painter.BoardRect());
    EXPECT_EQ(BackBuffer.pixel(1, 1), White);
    QImage Other(BackBuffer.size(), QImage::Format_RGB32);
    EXPECT_EQ(Painter.Paint(Other, State), Painter.BoardRect()) << "another buffer";
}

TEST_F(BoardPainterTest, ChangedAreaHoldsEveryPixelThatChanged)
{
    // Composed once from a full board, then changed: every pixel that differs
    // from the first composition lies in the area Paint returns, and the
    // area is no larger than the cells involved unless a banner changed.
    const char* const Full[BoardSize] = {"12345671", "23456712", "34567123", "45671234",
                                         "56712345", "67123456", "71234567", "12345671"};
    const TRect WholeBoard = Painter.BoardRect();
    // The smallest rectangle round the cells. A run needs only its ends: (5, 1) and (7, 1) give x
    // 38 to 70 and y 178 to 280, with row 6 in between. It starts from an empty rectangle, which
    // UnionRect has to leave out, or the area would reach to (0, 0).
    const auto Cells = [this](std::initializer_list<TCell> List) {
        TRect Area{0, 0, 0, 0};
        for (const TCell& C : List)
            Area = UnionRect(Area, BoardGrid.CellRect(C.Col, C.Row));
        return Area;
    };
    const struct {
        const char* What;
        void (*Before)(TGameState& S);
        void (*Change)(TGameState& S);
        TRect Expected;
    } Cases[] = {
        {"a swap", [](TGameState&) {}, [](TGameState& S) { std::swap(S.Cells[2][3], S.Cells[2][4]); },
         Cells({{2, 3}, {2, 4}})},
        {"a run marked", [](TGameState&) {},
         [](TGameState& S) { S.Marks[5][1] = S.Marks[6][1] = S.Marks[7][1] = cmMatched; }, Cells({{5, 1}, {7, 1}})},
        {"the selection moved",
         [](TGameState& S) {
             S.Selected = {0, 0};
         },
         [](TGameState& S) {
             S.Selected = {0, 1};
         },
         Cells({{0, 0}, {0, 1}})},
        {"a cell under an unchanged banner", [](TGameState& S) { S.Chain = 2; },
         [](TGameState& S) { S.Cells[3][3] = EmptyKind; }, Cells({{3, 3}})},
        {"the banner shown", [](TGameState&) {}, [](TGameState& S) { S.Chain = 1; }, WholeBoard},
        {"the banner gone", [](TGameState& S) { S.Chain = 1; }, [](TGameState& S) { S.Chain = 0; }, WholeBoard},
    };
    for (const auto& Case : Cases) {
        TGameState State = StateOf(Full);
        Case.Before(State);
        // The painter lives through the loop, so this call first brings it from the last case's
        // board to this one's starting point; the second call then has only Change to repaint.
        Painter.Paint(BackBuffer, State);
        const QImage Before = BackBuffer.copy();
        Case.Change(State);
        const TRect Area = Painter.Paint(BackBuffer, State);
        EXPECT_EQ(Area, Case.Expected) << Case.What;
        int Changed = 0;
        for (int Y = 0; Y < BackBuffer.height(); ++Y)
            for (int X = 0; X < BackBuffer.width(); ++X)
                if (BackBuffer.pixel(X, Y) != Before.pixel(X, Y)) {
                    ++Changed;
                    const bool Inside = X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom;
                    ASSERT_TRUE(Inside) << Case.What << ": (" << X << ", " << Y << ") changed outside the area";
                }
        // Without a changed pixel the loop above would pass unchecked.
        EXPECT_GT(Changed, 0) << Case.What;
    }
}

TEST_F(BoardPainterTest, TheCursorIsABlueFrameInTheLineBandsRepaintedWhereItWasAndIs)
{
    const char* const Full[BoardSize] = {"12345671", "23456712", "34567123", "45671234",
                                         "56712345", "67123456", "71234567", "12345671"};
    const TGameState State = StateOf(Full);
    Compose(State);
    const QImage Plain = BackBuffer.copy();
    // The cell with the line bands of 3 pixels round it: for (2, 3), whose cell is 108 to 140 by
    // 73 to 105, the result is 105 to 143 by 70 to 108, 38 pixels each way.
    const auto Frame = [this](TCell C) {
        const TRect R = BoardGrid.CellRect(C.Col, C.Row);
        return TRect{R.Left - 3, R.Top - 3, R.Right + 3, R.Bottom + 3};
    };
    const auto ChangedOnlyInside = [this](const QImage& Before, const TRect& Area) {
        for (int Y = 0; Y < BackBuffer.height(); ++Y)
            for (int X = 0; X < BackBuffer.width(); ++X)
                if (BackBuffer.pixel(X, Y) != Before.pixel(X, Y) &&
                    !(X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom))
                    return false;
        return true;
    };

    Painter.SetCursor({2, 3});
    EXPECT_EQ(Painter.Paint(BackBuffer, State), Frame({2, 3}));
    const TRect R = BoardGrid.CellRect(3, 2);
    for (const QPoint Band : {QPoint(R.Left - 1, R.Top + 5), QPoint(R.Left - 3, R.Top - 3), QPoint(R.Right, R.Bottom)})
        EXPECT_EQ(BackBuffer.pixel(Band), qRgb(0, 0, 255)) << Band.x() << "," << Band.y();
    EXPECT_EQ(CellPixels(3, 2), Plain.copy(ToQRect(R))) << "the animal is left alone";
    EXPECT_TRUE(ChangedOnlyInside(Plain, Frame({2, 3})));

    const QImage AtFirst = BackBuffer.copy();
    Painter.SetCursor({2, 4});
    // Neighbours share the band between them, here x 140 to 142: leaving the old cell must not
    // wipe out the new frame's side. The union runs from 105 to 178.
    EXPECT_EQ(Painter.Paint(BackBuffer, State), UnionRect(Frame({2, 3}), Frame({2, 4})));
    EXPECT_TRUE(ChangedOnlyInside(AtFirst, UnionRect(Frame({2, 3}), Frame({2, 4}))));

    // Hidden again, the board is the one composed without it, to the pixel.
    Painter.SetCursor(NoCell);
    Painter.Paint(BackBuffer, State);
    EXPECT_EQ(BackBuffer, Plain);
}

TEST_F(BoardPainterTest, APausedBoardShowsNothingOfItsAnimalsButThePausedBanner)
{
    const char* const Full[BoardSize] = {"12345671", "23456712", "34567123", "45671234",
                                         "56712345", "67123456", "71234567", "12345671"};
    TGameState State = StateOf(Full);
    State.Selected = {1, 1};
    Compose(State);
    const QImage Playing = BackBuffer.copy();
    Painter.SetCursor({4, 4});
    Painter.SetPaused(true);
    EXPECT_EQ(Painter.Paint(BackBuffer, State), Painter.BoardRect());
    const QImage Paused = BackBuffer.copy();
    // Any other board gives the same picture.
    Painter.Paint(BackBuffer, StateOf(EmptyBoard));
    // The second board has other cells and no selection at (1, 1), so equal pictures mean the
    // paused one depends on neither.
    EXPECT_EQ(BackBuffer, Paused);
    EXPECT_NE(Paused.pixel(BoardGrid.Width() / 2, BoardGrid.Height() / 2), White) << "the banner is drawn";
    // These points lie inside the first and the last cell, (5, 5) and (278, 278), clear of the
    // lines, where the full board has its pictures.
    for (const QPoint Corner : {QPoint(5, 5), QPoint(BoardGrid.Width() - 5, BoardGrid.Height() - 5)})
        EXPECT_EQ(Paused.pixel(Corner), White);
    Painter.SetPaused(false);
    Painter.SetCursor(NoCell);
    EXPECT_EQ(Painter.Paint(BackBuffer, State), Painter.BoardRect());
    EXPECT_EQ(BackBuffer, Playing);
}

TEST(BoardKeys, ArrowsStepSpaceAndReturnSelectHHintsPAndPausePause)
{
    // Steps are row, then column, so Up is -1, 0. An entry with bkSelect alone leaves the step at
    // its default, and an empty one is the answer for a key the board does not use.
    const struct {
        int Key;
        TBoardKeyCommand Expected;
    } Cases[] = {
        {Qt::Key_Up, {bkMove, -1, 0}},
        {Qt::Key_Down, {bkMove, 1, 0}},
        {Qt::Key_Left, {bkMove, 0, -1}},
        {Qt::Key_Right, {bkMove, 0, 1}},
        {Qt::Key_Space, {bkSelect}},
        {Qt::Key_Return, {bkSelect}},
        {Qt::Key_Enter, {bkSelect}},
        {Qt::Key_H, {bkHint}},
        {Qt::Key_P, {bkPause}},
        {Qt::Key_Pause, {bkPause}},
        {Qt::Key_Escape, {}},
        {Qt::Key_Tab, {}},
        {Qt::Key_A, {}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(BoardKeyCommand(Case.Key), Case.Expected) << Case.Key;
}
