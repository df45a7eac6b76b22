// The board rules on small text fixtures: runs, removal, falls and refills,
// crediting, and the player's selection.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "engine/BoardFill.h"
#include "engine/VertialField.h"
#include "engine/mt19937ar.h"
#include "tests/support/BoardFixture.h"

namespace {

// Each test gets a fresh engine whose rules are called directly, without resuming its thread.
// Tests that loop over a table share one engine between the cases, so each case must set up again
// whatever the rules read.
class BoardRules : public ::testing::Test {
protected:
    TGameThread Engine;

    // Call this after LayBoard, which clears every mark. It plants stale marks to show that a rule
    // sets all of them anew.
    void SetAllMarks(TCellMark Mark) { FillBoard(Engine.Marks, Mark); }
};

// Kinds 2..7 only, no run: any run on the boards below is made of 1s or of empty cells.
//   "24624624", "35735735", "46246246", "57357357",
//   "62462462", "73573573", "24624624", "35735735"

struct TRunCase {
    const char* Name;
    TBoardText Board;
    TBoardText Matched; // '#' where FindRuns must mark cmMatched
    int Animals;        // animals RemoveMarked must count (all of kind 1)
};

// Where runs cross, the shared cell counts once: the L gives 3 + 3 - 1 = 5 and the crossing row
// and column of eight give 8 + 8 - 1 = 15. In the last case the three empty cells are marked as a
// run, yet Animals is 0 because they hold none.
const TRunCase RunCases[] = {
    {"row of five",
     {"24624624", "35735735", "46246246", "51111157", "62462462", "73573573", "24624624", "35735735"},
     {"........", "........", "........", ".#####..", "........", "........", "........", "........"},
     5},
    {"L: the corner is shared",
     {"24624624", "35735735", "46246246", "57157357", "62162462", "73111573", "24624624", "35735735"},
     {"........", "........", "........", "..#.....", "..#.....", "..###...", "........", "........"},
     5},
    {"T: the middle is shared",
     {"24624624", "35735735", "41116246", "57157357", "62162462", "73573573", "24624624", "35735735"},
     {"........", "........", ".###....", "..#.....", "..#.....", "........", "........", "........"},
     5},
    {"+: the centre is shared",
     {"24624624", "35735735", "46246246", "57351357", "62411162", "73571573", "24624624", "35735735"},
     {"........", "........", "........", "....#...", "...###..", "....#...", "........", "........"},
     5},
    {"two runs in one row",
     {"24624624", "35735735", "46246246", "57357357", "62462462", "73573573", "11121114", "35735735"},
     {"........", "........", "........", "........", "........", "........", "###.###.", "........"},
     6},
    {"row of eight",
     {"11111111", "35735735", "46246246", "57357357", "62462462", "73573573", "24624624", "35735735"},
     {"########", "........", "........", "........", "........", "........", "........", "........"},
     8},
    {"runs at the right and bottom edges",
     {"24624624", "35735111", "46246246", "57357357", "62462462", "73573571", "24624621", "35735731"},
     {"........", ".....###", "........", "........", "........", ".......#", ".......#", ".......#"},
     6},
    {"row and column of eight crossing",
     {"24614624", "35715735", "46216246", "57317357", "11111111", "73513573", "24614624", "35715735"},
     {"...#....", "...#....", "...#....", "...#....", "########", "...#....", "...#....", "...#...."},
     15},
    {"pairs are not runs",
     {"24624624", "35735735", "46246246", "11357357", "62462462", "73573573", "24624124", "35735135"},
     {"........", "........", "........", "........", "........", "........", "........", "........"},
     0},
    {"empty cells compare like a kind",
     {"24624624", "35735735", "...46246", "57357357", "62462462", "73573573", "24624624", "35735735"},
     {"........", "........", "###.....", "........", "........", "........", "........", "........"},
     0},
};

// Relies on std::mt19937 and init_genrand giving the same sequence for the same seed, so a test
// must use one seed for both. The remainder plus one maps each number to a kind from 1 to 7: 13 %
// 7 + 1 = 7.
std::vector<std::int32_t> ReferenceKinds(std::uint32_t Seed, int Count)
{
    std::mt19937 Reference(Seed);
    std::vector<std::int32_t> Kinds;
    for (int i = 0; i < Count; ++i)
        Kinds.push_back(static_cast<std::int32_t>(Reference() % 7U) + 1);
    return Kinds;
}

} // namespace

TEST_F(BoardRules, FindRunsMarksEveryRunAndRemoveMarkedCountsEachCellOnce)
{
    for (const auto& Case : RunCases) {
        SCOPED_TRACE(Case.Name);
        LayBoard(Engine, Case.Board);
        // RemoveMarked takes swept cells too, so any of these marks that FindRuns failed to reset
        // would cost an unmatched cell its animal.
        SetAllMarks(cmSwept); // left over from an earlier step
        // A copy is needed because RemoveMarked changes the cells; it serves both to show that
        // FindRuns left them alone and to check the survivors later.
        TBoardKinds Before = Engine.Cells;

        bool AnyMatched = false;
        for (const auto& Row : Case.Matched)
            AnyMatched |= Row.find('#') != std::string_view::npos;
        // The result must be true for a run of empty cells as well, since the picture for that
        // case also holds '#'.
        EXPECT_EQ(Engine.FindRuns(), AnyMatched);
        for (int Row = 0; Row < BoardSize; ++Row)
            for (int Col = 0; Col < BoardSize; ++Col)
                EXPECT_EQ(Engine.Marks[Row][Col], Case.Matched[Row][Col] == '#' ? cmMatched : cmNormal)
                    << "mark at (" << Row << ", " << Col << ")";
        EXPECT_EQ(Before, Engine.Cells) << "FindRuns changed the board";

        // Works from the marks that FindRuns has just left, so nothing may touch them in between.
        Engine.RemoveMarked();
        // The counts must start from zero at each removal: the first two cases remove five 1s
        // each, and a running total would read 10 in the second.
        EXPECT_EQ(Engine.Removed[1], Case.Animals);
        for (int Kind = 2; Kind <= KindCount; ++Kind)
            EXPECT_EQ(Engine.Removed[Kind], 0) << "kind " << Kind;
        for (int Row = 0; Row < BoardSize; ++Row)
            for (int Col = 0; Col < BoardSize; ++Col) {
                const bool Gone = Case.Matched[Row][Col] == '#';
                EXPECT_EQ(Engine.Cells[Row][Col], Gone ? EmptyKind : Before[Row][Col]);
                // Removed cells keep their own mark, which tells them apart from cells that never
                // matched.
                EXPECT_EQ(Engine.Marks[Row][Col], Gone ? cmRemoved : cmNormal);
            }
    }
}

TEST_F(BoardRules, RemoveMarkedTakesMatchedAndSweptCellsAndCountsOnlyAnimals)
{
    // Kind 1 stands at both ends of the row, so one matched and one swept cell of the same kind
    // must add up to 2.
    LayBoard(Engine, {"12345671", "........", "........", "........", "........", "........", "........", "........"});
    SetAllMarks(cmNormal);
    Engine.Marks[0][0] = cmMatched; // kind 1
    Engine.Marks[0][7] = cmSwept;   // kind 1
    Engine.Marks[0][1] = cmSwept;   // kind 2
    // A cell already marked cmRemoved is not taken again: its 3 stays on the board and is not
    // counted.
    Engine.Marks[0][2] = cmRemoved; // left alone
    Engine.Marks[5][5] = cmSwept;   // already empty: counted nowhere
    // No 3 is taken here, so this count must drop to 0 rather than keep its old value.
    Engine.Removed[3] = 99;         // from an earlier removal
    Engine.RemoveMarked();

    const std::int32_t Expected[KindCount + 1] = {0, 2, 1, 0, 0, 0, 0, 0};
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        EXPECT_EQ(Engine.Removed[Kind], Expected[Kind]) << "kind " << Kind;
    EXPECT_EQ(BoardToText(Engine.Cells),
              "..34567.\n........\n........\n........\n........\n........\n........\n........\n");
    EXPECT_EQ(Engine.Marks[0][2], cmRemoved);
    EXPECT_EQ(Engine.Marks[0][3], cmNormal);
    EXPECT_EQ(Engine.Marks[5][5], cmRemoved);
    // Four cells are newly marked, the empty one at (5, 5) among them, and (0, 2) had the mark
    // before: 4 + 1 = 5.
    EXPECT_EQ(CountMarks(Engine.Marks, cmRemoved), 5);
}

TEST_F(BoardRules, SweepThenRemoveEmptiesTheWholeBoard)
{
    LayBoard(Engine, {"24624624", "35735735", "46246246", "57357357", "62462462", "73573573", "24624624", "35735735"});
    Engine.SweepMarks();
    EXPECT_EQ(CountMarks(Engine.Marks, cmSwept), 64);
    Engine.RemoveMarked();
    EXPECT_EQ(CountEmpty(Engine.Cells), 64);
    // Index 0 stands for no animal and is not checked. The others add up to the whole board: 4 *
    // 11 + 2 * 10 = 64.
    const std::int32_t Expected[KindCount + 1] = {0, 0, 11, 11, 11, 11, 10, 10};
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        EXPECT_EQ(Engine.Removed[Kind], Expected[Kind]) << "kind " << Kind;
}

TEST_F(BoardRules, FallStepOnAFullBoardChangesNothingAndDrawsNothing)
{
    LayBoard(Engine, {"24624624", "35735735", "46246246", "57357357", "62462462", "73573573", "24624624", "35735735"});
    // Even a step that moves nothing must reset the marks to cmNormal, so they start out as
    // something else.
    SetAllMarks(cmMatched);
    TBoardKinds Before = Engine.Cells;
    init_genrand(4242U);
    EXPECT_FALSE(Engine.FallStep());
    EXPECT_EQ(Before, Engine.Cells);
    EXPECT_EQ(CountMarks(Engine.Marks, cmNormal), 64);
    // After the same seed, the engine's generator must still deliver the first number of the
    // sequence; one hidden draw would shift it to the second.
    EXPECT_EQ(genrand_int32(), std::mt19937(4242U)()) << "FallStep drew a number";
}

TEST_F(BoardRules, ColumnEmptiedAtTheBottomRefillsInThreeSteps)
{
    LayBoard(Engine, {"24624624", "35735735", "46246246", "57357357", "62462462", "735.3573", "246.4624", "357.5735"});
    SetAllMarks(cmRemoved);
    const std::vector<std::int32_t> Column{2, 3, 4, 5, 6}; // column 3 above the gap, from the top
    TBoardKinds Before = Engine.Cells;
    init_genrand(31337U);
    // Three draws fill the three gaps; the fourth is kept to show where the sequence stands
    // afterwards.
    const auto Draws = ReferenceKinds(31337U, 4);

    for (int Step = 1; Step <= 3; ++Step) {
        SCOPED_TRACE(Step);
        ASSERT_TRUE(Engine.FallStep());
        EXPECT_EQ(CountMarks(Engine.Marks, cmNormal), 64);
        // Newest draw on top, the older ones below it, then the old column.
        std::vector<std::int32_t> Expected;
        // Each step moves the column down one row and puts one new kind on top. After step 2 it
        // reads draw 2, draw 1, 2, 3, 4, 5, 6 and one empty cell at the bottom.
        for (int Drawn = Step; Drawn >= 1; --Drawn)
            Expected.push_back(Draws[Drawn - 1]);
        Expected.insert(Expected.end(), Column.begin(), Column.end());
        // Pads the bottom with the gaps still open: two after step 1, one after step 2, none after
        // step 3.
        Expected.resize(BoardSize, EmptyKind);
        for (int Row = 0; Row < BoardSize; ++Row)
            for (int Col = 0; Col < BoardSize; ++Col)
                EXPECT_EQ(Engine.Cells[Row][Col], Col == 3 ? Expected[Row] : Before[Row][Col])
                    << "(" << Row << ", " << Col << ")";
    }
    EXPECT_FALSE(Engine.FallStep());
    // DrawKind must return the fourth number, which also shows that the last FallStep, the one
    // that returned false, drew nothing.
    EXPECT_EQ(DrawKind(), Draws[3]) << "exactly one draw per changing step";
}

TEST_F(BoardRules, RefillDrawsColumnsFromTheLeft)
{
    // Gaps in columns 6 (top), 1 (middle) and 4 (bottom): one step closes all three.
    LayBoard(Engine, {"246246.4", "35735735", "46246246", "57357357", "6.462462", "73573573", "24624624", "3573.735"});
    init_genrand(2718U);
    const auto Draws = ReferenceKinds(2718U, 3);
    ASSERT_TRUE(Engine.FallStep());
    EXPECT_TRUE(IsFull(Engine.Cells)) << BoardToText(Engine.Cells);
    // The draws go to columns 1, 4 and 6 in that order, whatever the height of each gap. Another
    // order would change the boards that a given seed produces.
    EXPECT_EQ(Engine.Cells[0][1], Draws[0]);
    EXPECT_EQ(Engine.Cells[0][4], Draws[1]);
    EXPECT_EQ(Engine.Cells[0][6], Draws[2]);
    // Column 1 moved down above its gap only; column 4 moved as a whole.
    EXPECT_EQ(Engine.Cells[1][1], 4);
    // This 7 fell from row 3 into the gap at row 4, while the 3 checked next lay below the gap and
    // must not move.
    EXPECT_EQ(Engine.Cells[4][1], 7);
    EXPECT_EQ(Engine.Cells[5][1], 3);
    // The gap was in the bottom row, so the 4 from row 6 drops into it.
    EXPECT_EQ(Engine.Cells[7][4], 4);
    EXPECT_FALSE(Engine.FallStep());
}

struct TCreditCase {
    const char* Name;
    std::int32_t Removed[KindCount + 1];
    // Counts from 0, and both gains are multiplied by Chain + 1, so the first removal has the
    // factor 1.
    std::int32_t Chain;
    std::int32_t Level;
    std::int32_t TimeGained;
    std::int32_t ScoreGained;
};

// Time grows by 300 for each animal and score by 350 times the level, both times Chain + 1. For
// the second case that is 3 * 300 * 2 = 1800 and 350 * 3 * 2 = 2100.
const TCreditCase CreditCases[] = {
    {"three 2s, first removal of level 1", {0, 0, 3, 0, 0, 0, 0, 0}, 0, 1, 900, 350},
    {"three 2s, first chain step of level 3", {0, 0, 3, 0, 0, 0, 0, 0}, 1, 3, 1800, 2100},
    {"score is per removal, not per animal", {0, 4, 0, 0, 0, 3, 0, 1}, 2, 2, 8 * 300 * 3, 350 * 2 * 3},
    {"a removal of nothing still scores", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 4, 0, 1400},
};

TEST_F(BoardRules, CreditRemovalAddsCountsTimeAndScore)
{
    for (const auto& Case : CreditCases) {
        SCOPED_TRACE(Case.Name);
        for (int Kind = 1; Kind <= KindCount; ++Kind) {
            Engine.Removed[Kind] = Case.Removed[Kind];
            // A different starting count for each kind exposes a gain credited to the wrong one:
            // three 2s must turn 20 into 23 and leave 30 alone.
            Engine.Collected[Kind] = 10 * Kind;
        }
        Engine.Chain = Case.Chain;
        Engine.Level = Case.Level;
        Engine.TimeLeft = 5000;
        Engine.Score = 100;
        Engine.CreditRemoval();
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            EXPECT_EQ(Engine.Collected[Kind], 10 * Kind + Case.Removed[Kind]) << "kind " << Kind;
        EXPECT_EQ(Engine.TimeLeft, 5000 + Case.TimeGained);
        EXPECT_EQ(Engine.Score, 100 + Case.ScoreGained);
    }
}

// Signed overflow is undefined in C++, so the engine can only keep this rule by adding in unsigned
// arithmetic.
TEST_F(BoardRules, CreditRemovalWrapsAt32Bits)
{
    for (auto& Count : Engine.Removed)
        Count = 0;
    Engine.Removed[1] = 3;
    Engine.Chain = 0;
    Engine.Level = 1;
    Engine.Score = INT32_MAX - 100;
    Engine.TimeLeft = INT32_MAX - 100;
    Engine.CreditRemoval();
    // The gain is 350, which goes 250 past INT32_MAX; the first step past it lands on INT32_MIN,
    // leaving 249. The time gains 900, goes 800 past and ends at INT32_MIN + 799.
    EXPECT_EQ(Engine.Score, INT32_MIN + 249);
    EXPECT_EQ(Engine.TimeLeft, INT32_MIN + 799);
}

// ---- selection ----

struct TClick {
    TCell At;
    // The selection and direction expected after this click, not before it.
    TCell Selected;
    TSwapDir SwapDir;
};

struct TSelectionCase {
    const char* Name;
    std::vector<TClick> Clicks;
};

// While a swap is requested, the selection stays on the first cell and only the direction changes.
// Later clicks are judged from that cell: after (3, 4) and (2, 4), a click at (3, 3) means left,
// although it is diagonal to the previous click. A cell off the board never becomes a partner,
// even one step from the selection, as (3, 8) is from (3, 7).
const TSelectionCase SelectionCases[] = {
    {"first click selects, second on it deselects", {{{3, 4}, {3, 4}, sdNone}, {{3, 4}, NoCell, sdNone}}},
    {"above requests up", {{{3, 4}, {3, 4}, sdNone}, {{2, 4}, {3, 4}, sdUp}}},
    {"right requests right", {{{3, 4}, {3, 4}, sdNone}, {{3, 5}, {3, 4}, sdRight}}},
    {"below requests down", {{{3, 4}, {3, 4}, sdNone}, {{4, 4}, {3, 4}, sdDown}}},
    {"left requests left", {{{3, 4}, {3, 4}, sdNone}, {{3, 3}, {3, 4}, sdLeft}}},
    {"diagonal deselects and selects nothing",
     {{{3, 4}, {3, 4}, sdNone}, {{4, 5}, NoCell, sdNone}, {{4, 5}, {4, 5}, sdNone}}},
    {"distant cell deselects", {{{3, 4}, {3, 4}, sdNone}, {{3, 6}, NoCell, sdNone}}},
    {"a request can be re-aimed", {{{3, 4}, {3, 4}, sdNone}, {{2, 4}, {3, 4}, sdUp}, {{3, 3}, {3, 4}, sdLeft}}},
    {"a request can be cancelled", {{{3, 4}, {3, 4}, sdNone}, {{2, 4}, {3, 4}, sdUp}, {{3, 4}, NoCell, sdNone}}},
    {"outside the board selects nothing",
     {{{-1, 3}, NoCell, sdNone},
      {{8, 0}, NoCell, sdNone},
      {{0, 8}, NoCell, sdNone},
      {{2, -1}, NoCell, sdNone},
      {NoCell, NoCell, sdNone}}},
    {"never a partner beyond the right edge", {{{3, 7}, {3, 7}, sdNone}, {{3, 8}, NoCell, sdNone}}},
    {"never a partner beyond the top edge", {{{0, 0}, {0, 0}, sdNone}, {{-1, 0}, NoCell, sdNone}}},
    {"never a partner beyond the bottom edge", {{{7, 7}, {7, 7}, sdNone}, {{8, 7}, NoCell, sdNone}}},
    {"never a partner beyond the left edge", {{{5, 0}, {5, 0}, sdNone}, {{5, -1}, NoCell, sdNone}}},
};

TEST_F(BoardRules, SelectCellFollowsTheClicks)
{
    for (const auto& Case : SelectionCases) {
        SCOPED_TRACE(Case.Name);
        // The cases share one engine. A selection left at (3, 4) would make the next case's first
        // click there deselect instead of select.
        Engine.ClearSelection();
        for (const auto& Click : Case.Clicks) {
            Engine.SelectCell(Click.At);
            EXPECT_EQ(Engine.Selected, Click.Selected)
                << "after a click at (" << Click.At.Row << ", " << Click.At.Col << ")";
            EXPECT_EQ(Engine.SwapDir, Click.SwapDir)
                << "after a click at (" << Click.At.Row << ", " << Click.At.Col << ")";
        }
    }
}

TEST(Neighbours, SwapDirectionPointsAtTheClickedNeighbour)
{
    const TCell From{3, 4};
    // Indexed by the direction's value, so the order must match the enumeration: none, up, right,
    // down, left.
    const TCell Expected[5] = {From, {2, 4}, {3, 5}, {4, 4}, {3, 3}};
    for (const TSwapDir Dir : {sdNone, sdUp, sdRight, sdDown, sdLeft})
        EXPECT_EQ(NeighbourCell(From, Dir), Expected[Dir]) << "direction " << int(Dir);
    // Values outside the five directions must give the cell itself, as sdNone does, and not some
    // cell elsewhere.
    EXPECT_EQ(NeighbourCell(From, TSwapDir{5}), From);
    EXPECT_EQ(NeighbourCell(From, TSwapDir{255}), From);
    EXPECT_TRUE(SameCell(NoCell, TCell{-1, -1}));
    // Guards against comparing a row with a column: these two cells hold the same numbers the
    // other way round.
    EXPECT_FALSE(SameCell({3, 4}, {4, 3}));
}
