/*
 * Pins down the ranking order and the bookkeeping around it. CompareRank is tested on its own
 * first: a negative result puts the first record higher, by larger score and then by smaller date
 * bytes. The TRanking tests then enter games by minute number, so that ties are settled by known
 * dates, and read the outcome back as lists of scores and marks. Marks compare with the last
 * snapshot, so the place of SaveRankPositions among the AddScore calls decides what they show.
 */
#include <climits>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "mainwindow/Ranking.h"

namespace {

TRankRecord Entry(std::int32_t Score, const QByteArray& Date, std::int32_t Level = 1)
{
    TRankRecord Record;
    Record.Score = Score;
    Record.Level = Level;
    Record.Date = Date;
    return Record;
}

// Reduces a comparison to -1, 0 or 1, because CompareRank may return other sizes, such as -2 for
// two missing bytes.
int Sign(int Value) { return (Value > 0) - (Value < 0); }

struct TOrderCase {
    const char* Name;
    TRankRecord Item1;
    TRankRecord Item2;
    int Sign;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const TOrderCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RankOrder : public testing::TestWithParam<TOrderCase> {};

TEST_P(RankOrder, ComparesBothWays)
{
    const TOrderCase& Case = GetParam();
    EXPECT_EQ(Sign(CompareRank(Case.Item1, Case.Item2)), Case.Sign);
    // Swapping the records must flip the sign, and a tie must stay 0; a sort relies on both.
    EXPECT_EQ(Sign(CompareRank(Case.Item2, Case.Item1)), -Case.Sign);
}

// INT_MAX - INT_MIN does not fit in an int, so comparing scores by plain subtraction would fail
// the third row. In the byte row "z" is 122 and \xE9 is 233 unsigned but -23 as a signed char,
// which would reverse the order. Dates have fixed-width fields from year to second, so byte order
// is also time order.
const TOrderCase OrderCases[] = {
    {"HigherScoreFirst", Entry(200, "2024/01/02"), Entry(100, "2024/01/01"), -1},
    {"ScoresAreSigned", Entry(3, "x"), Entry(-5, "x"), -1},
    {"ExtremeScoresDoNotOverflow", Entry(INT_MAX, "x"), Entry(INT_MIN, "x"), -1},
    {"EqualScoresOlderDateFirst", Entry(100, "2024/01/05/09:03:07"), Entry(100, "2024/01/05/09:03:08"), -1},
    {"DateBytesAreUnsigned", Entry(100, "z"), Entry(100, "\xE9"), -1},
    {"PrefixRanksFirst", Entry(100, "2024"), Entry(100, "2024/"), -1},
    {"EmptyDateRanksFirst", Entry(100, ""), Entry(100, "a"), -1},
    {"LevelPlaysNoPart", Entry(100, "d", 1), Entry(100, "d", 99), 0},
};

// The case names become part of the test names, so they must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Pairs, RankOrder, testing::ValuesIn(OrderCases),
                         [](const testing::TestParamInfo<TOrderCase>& Info) { return std::string(Info.param.Name); });

TEST(RankOrder, DateResultIsByteOrLengthDifference)
{
    // Here the value counts, not just the sign: the first differing byte gives '5' - '7' = -2, and
    // "ab" is two bytes shorter than "abcd". The last line gives 254 only with unsigned bytes;
    // signed ones would give -1 - 1 = -2.
    EXPECT_EQ(CompareRank(Entry(7, "2024/01/05"), Entry(7, "2024/01/07")), '5' - '7');
    EXPECT_EQ(CompareRank(Entry(7, "ab"), Entry(7, "abcd")), -2);
    EXPECT_EQ(CompareRank(Entry(7, "\xFF"), Entry(7, "\x01")), 0xFF - 0x01);
}

// Every game ends at its own moment; the C locale keeps "/" and ":".
const QDateTime FirstGame(QDate(2024, 1, 5), QTime(9, 3, 7));

// Index counts minutes after the first game, so 9 gives 09:12:07.
QDateTime GameEnd(int Index) { return FirstGame.addSecs(60 * Index); }

void Enter(TRanking& Ranking, std::int32_t Score, int GameIndex, std::int32_t Level = 1)
{
    Ranking.AddScore(Score, Level, GameEnd(GameIndex), QLocale::c());
}

// Ten entries with scores 1000, 900, ..., 100, each entered a minute after
// the previous one, snapshot taken.
TRanking FullRanking()
{
    TRanking Ranking;
    for (int I = 0; I < TRanking::MaxEntries; ++I)
        Enter(Ranking, 1000 - 100 * I, I);
    // From here each entry's previous index equals its place, so a test sees only the changes it
    // makes itself.
    Ranking.SaveRankPositions();
    return Ranking;
}

std::vector<std::int32_t> Scores(const TRanking& Ranking)
{
    std::vector<std::int32_t> Result;
    for (const TRankRecord& Record : Ranking.Records())
        Result.push_back(Record.Score);
    return Result;
}

std::vector<TRanking::TStatusImage> Marks(const TRanking& Ranking)
{
    std::vector<TRanking::TStatusImage> Result;
    for (int I = 0; I < static_cast<int>(Ranking.Records().size()); ++I)
        Result.push_back(Ranking.StatusImage(I));
    return Result;
}

using enum TRanking::TStatusImage;

TEST(RankingAddScore, EntersScoreLevelAndDate)
{
    TRanking Ranking;
    Ranking.AddScore(12345, 3, FirstGame, QLocale::c());
    ASSERT_EQ(Ranking.Records().size(), 1u);
    const TRankRecord& Record = Ranking.Records()[0];
    EXPECT_EQ(Record.Score, 12345);
    EXPECT_EQ(Record.Level, 3);
    EXPECT_EQ(Record.Date, QByteArray("2024/01/05/09:03:07"));
    // -1 means the entry was not in the last snapshot, which is what makes it new.
    EXPECT_EQ(Record.PrevIndex, -1);
    EXPECT_EQ(Ranking.TopScore(), 12345);
}

TEST(RankingAddScore, ScoreOfZeroOrLessEntersNothing)
{
    TRanking Ranking;
    Enter(Ranking, 0, 0);
    Enter(Ranking, -7, 1);
    EXPECT_TRUE(Ranking.Records().empty());
    EXPECT_EQ(Ranking.TopScore(), 0);
}

TEST(RankingAddScore, KeepsBestFirst)
{
    TRanking Ranking;
    Enter(Ranking, 300, 0);
    Enter(Ranking, 900, 1);
    Enter(Ranking, 500, 2);
    EXPECT_EQ(Scores(Ranking), (std::vector<std::int32_t>{900, 500, 300}));
    EXPECT_EQ(Ranking.TopScore(), 900);
}

TEST(RankingAddScore, ScoreBelowFullRankingIsDroppedWithoutNewMark)
{
    TRanking Ranking = FullRanking();
    const std::vector<std::int32_t> Before = Scores(Ranking);
    // One point below the tenth score of 100.
    Enter(Ranking, 99, 20);
    EXPECT_EQ(Scores(Ranking), Before);
    EXPECT_EQ(Marks(Ranking), std::vector<TRanking::TStatusImage>(10, siSamePlace));
}

TEST(RankingAddScore, ScoreEqualToTenthIsDroppedSinceItsDateIsLater)
{
    TRanking Ranking = FullRanking();
    // Game 20 ends at 09:23:07, after the tenth entry's 09:12:07, so it ranks eleventh and is cut.
    // The old date and previous index 9 show that the earlier entry is the one that stayed.
    Enter(Ranking, 100, 20);
    ASSERT_EQ(Ranking.Records().size(), 10u);
    EXPECT_EQ(Ranking.Records().back().Date, QByteArray("2024/01/05/09:12:07"));
    EXPECT_EQ(Ranking.Records().back().PrevIndex, 9);
}

TEST(RankingAddScore, EqualScoreAndDateGoesBelowItsEqual)
{
    TRanking Ranking;
    Enter(Ranking, 500, 0, 1);
    Ranking.SaveRankPositions();
    // Score and date tie completely and the level plays no part in the order, so the level can
    // tell the two apart below.
    Enter(Ranking, 500, 0, 2);
    ASSERT_EQ(Ranking.Records().size(), 2u);
    EXPECT_EQ(Ranking.Records()[1].Level, 2);
    EXPECT_EQ(Marks(Ranking), (std::vector{siSamePlace, siNew}));
}

TEST(RankingMarks, NewEntryPushesTheOnesBelowDown)
{
    TRanking Ranking;
    for (int I = 0; I < 5; ++I)
        Enter(Ranking, 500 - 100 * I, I);
    Ranking.SaveRankPositions();
    // 350 takes index 2, so 300 goes from 2 to 3, 200 from 3 to 4 and 100 from 4 to 5.
    Enter(Ranking, 350, 9);
    EXPECT_EQ(Scores(Ranking), (std::vector<std::int32_t>{500, 400, 350, 300, 200, 100}));
    EXPECT_EQ(Marks(Ranking), (std::vector{siSamePlace, siSamePlace, siNew, siMovedDown, siMovedDown, siMovedDown}));
}

TEST(RankingMarks, NewBestInFullRankingPushesTheTenthOut)
{
    TRanking Ranking = FullRanking();
    Enter(Ranking, 5000, 20);
    EXPECT_EQ(Scores(Ranking), (std::vector<std::int32_t>{5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}));
    // The nine survivors each drop one place, and 100 leaves the list.
    std::vector<TRanking::TStatusImage> Expected(10, siMovedDown);
    Expected[0] = siNew;
    EXPECT_EQ(Marks(Ranking), Expected);
}

TEST(RankingMarks, EveryEntrySinceTheSnapshotIsNewUntilTheNext)
{
    TRanking Ranking;
    Enter(Ranking, 100, 0);
    // 200 pushes 100 down to second, yet 100 still counts as new, because no snapshot has recorded
    // a place for it.
    Enter(Ranking, 200, 1);
    EXPECT_EQ(Marks(Ranking), (std::vector{siNew, siNew}));
    Ranking.SaveRankPositions();
    EXPECT_EQ(Marks(Ranking), (std::vector{siSamePlace, siSamePlace}));
}

TEST(RankingTrim, KeepsTheBestOnes)
{
    TRanking Ranking = FullRanking();
    // Asking to keep more than there are leaves the ranking as it is.
    Ranking.TrimRanking(20);
    EXPECT_EQ(Ranking.Records().size(), 10u);
    Ranking.TrimRanking(3);
    EXPECT_EQ(Scores(Ranking), (std::vector<std::int32_t>{1000, 900, 800}));
    Ranking.TrimRanking(0);
    EXPECT_TRUE(Ranking.Records().empty());
    EXPECT_EQ(Ranking.TopScore(), 0);
}

TEST(RankingTrim, NegativeKeepEmptiesTheRanking)
{
    TRanking Ranking = FullRanking();
    // A negative count acts like 0.
    Ranking.TrimRanking(-1);
    EXPECT_TRUE(Ranking.Records().empty());
}

} // namespace
