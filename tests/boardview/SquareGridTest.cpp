// The grid's geometry: sizes, cell rectangles, points to cells, refused sizes.
#include <gtest/gtest.h>

#include "boardview/SquareGrid.h"

namespace {

// The board's grid as the main window sets it up.
TSquareGrid BoardGrid()
{
    TSquareGrid G;
    G.SetLineWidth(3);
    G.SetPenColor(clWhite);
    G.SetCellSize(32);
    return G;
}

struct TSizes {
    std::int32_t CellSize, LineWidth, HalfLineWidth, Width, Height;
};

void ExpectSizes(const TSquareGrid& G, const TSizes& S)
{
    EXPECT_EQ(G.CellSize(), S.CellSize);
    EXPECT_EQ(G.LineWidth(), S.LineWidth);
    EXPECT_EQ(G.HalfLineWidth(), S.HalfLineWidth);
    EXPECT_EQ(G.Width(), S.Width);
    EXPECT_EQ(G.Height(), S.Height);
    EXPECT_EQ(G.ColCount(), 8);
    EXPECT_EQ(G.RowCount(), 8);
}

TEST(SquareGrid, NewGridHasItsInitialSizesAndColours)
{
    const TSquareGrid G;
    ExpectSizes(G, {24, 2, 1, 210, 210});
    EXPECT_EQ(G.PenColor(), clBlack);
    EXPECT_EQ(G.BrushColor(), clWhite);
}

TEST(SquareGrid, BoardGridIs283Square)
{
    const TSquareGrid G = BoardGrid();
    ExpectSizes(G, {32, 3, 1, 283, 283});
    EXPECT_EQ(G.PenColor(), clWhite);
}

TEST(SquareGrid, SettersRefuseZeroAndNegativeSizes)
{
    struct TCase {
        const char* Name;
        void (*Apply)(TSquareGrid&);
    };
    const TCase Cases[] = {
        {"SetCellSize(0)", [](TSquareGrid& G) { G.SetCellSize(0); }},
        {"SetCellSize(-5)", [](TSquareGrid& G) { G.SetCellSize(-5); }},
        {"SetLineWidth(0)", [](TSquareGrid& G) { G.SetLineWidth(0); }},
        {"SetLineWidth(-1)", [](TSquareGrid& G) { G.SetLineWidth(-1); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSquareGrid G = BoardGrid();
        Case.Apply(G);
        ExpectSizes(G, {32, 3, 1, 283, 283});
    }
}

TEST(SquareGrid, LineWidthSetsHalfLineWidthAndTotals)
{
    struct TCase {
        std::int32_t LineWidth;
        TSizes Expected;
    };
    const TCase Cases[] = {
        {4, {32, 4, 2, 292, 292}},
        {1, {32, 1, 0, 265, 265}},
        {3, {32, 3, 1, 283, 283}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.LineWidth);
        TSquareGrid G = BoardGrid();
        G.SetLineWidth(Case.LineWidth);
        ExpectSizes(G, Case.Expected);
    }
}

TEST(SquareGrid, CellRectIsTheInteriorColumnFirst)
{
    struct TCase {
        std::int32_t Col, Row;
        TRect Expected;
    };
    const TCase Cases[] = {
        {0, 0, {3, 3, 35, 35}},
        {7, 7, {248, 248, 280, 280}},
        {2, 5, {73, 178, 105, 210}},
        {5, 2, {178, 73, 210, 105}},
    };
    const TSquareGrid G = BoardGrid();
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "col " << Case.Col << " row " << Case.Row);
        EXPECT_EQ(G.CellRect(Case.Col, Case.Row), Case.Expected);
    }
}

TEST(SquareGrid, PointToCellGivesColumnInXAndRowInY)
{
    struct TCase {
        TPoint Point;
        TPoint Expected;
    };
    const TCase Cases[] = {
        {{0, 0}, {0, 0}},                           // on the first line band
        {{34, 34}, {0, 0}},                         // last pixel of the first cell
        {{35, 0}, {1, 0}},                          // the band in front of column 1 belongs to it
        {{36, 71}, {1, 2}},    {{280, 10}, {7, 0}}, // the closing band belongs to the last column
        {{282, 282}, {7, 7}},                       // last pixel of the grid
        {{283, 10}, {-1, -1}}, {{-1, 10}, {-1, -1}}, {{10, -1}, {-1, -1}}, {{10, 283}, {-1, -1}},
    };
    const TSquareGrid G = BoardGrid();
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "(" << Case.Point.X << ", " << Case.Point.Y << ")");
        EXPECT_EQ(G.PointToCell(Case.Point.X, Case.Point.Y), Case.Expected);
    }
}

TEST(SquareGrid, EveryPointInsideMapsToTheCellWhoseBandsItLiesIn)
{
    const TSquareGrid G = BoardGrid();
    for (std::int32_t Y = 0; Y < G.Height(); ++Y)
        for (std::int32_t X = 0; X < G.Width(); ++X) {
            const TPoint P = G.PointToCell(X, Y);
            ASSERT_GE(P.X, 0);
            ASSERT_LT(P.X, 8);
            ASSERT_GE(P.Y, 0);
            ASSERT_LT(P.Y, 8);
            const TRect R = G.CellRect(P.X, P.Y);
            // From the band in front of the cell up to the cell's end (or the
            // grid's end for the last cell).
            ASSERT_GE(X, R.Left - G.LineWidth());
            ASSERT_LT(X, P.X == 7 ? G.Width() : R.Right);
            ASSERT_GE(Y, R.Top - G.LineWidth());
            ASSERT_LT(Y, P.Y == 7 ? G.Height() : R.Bottom);
        }
}

TEST(SquareGrid, HugeSizesWrapInsteadOfOverflowing)
{
    TSquareGrid G;
    G.SetCellSize(0x7FFFFFFF);
    G.SetLineWidth(0x7FFFFFFF);
    // The pitch wraps past the signed range; a point near the corner still
    // lies in the first cell rather than at a negative column.
    EXPECT_EQ(G.PointToCell(5, 5), (TPoint{0, 0}));
}

} // namespace
