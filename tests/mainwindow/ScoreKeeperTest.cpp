// The keeper of a running program's scores: each game's score entered once,
// whether its end was shown or the program closed after its clock ran out,
// written at once when it counts, and the marks of the list's rows.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "mainwindow/ScoreKeeper.h"
#include "tests/mainwindow/ScoresOnDisk.h"
#include "tests/support/FileBytes.h"

namespace {

const QDateTime Noon(QDate(2024, 3, 1), QTime(12, 0, 0));

class ScoreKeeper : public testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(RankFile, "900,3,2024/01/05/09:03:07\r\n");
        ASSERT_EQ(Keeper.Open(QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly")))), QStringList());
        ASSERT_EQ(Keeper.FileName(), RankFile);
    }

    QTemporaryDir Folder;
    const QByteArray RankFile = QFile::encodeName(Folder.filePath(QStringLiteral("Brambooly.dat")));
    TScoreKeeper Keeper;
};

TEST_F(ScoreKeeper, BeforeTheFirstGameThereIsNoScoreToEnter)
{
    EXPECT_FALSE(Keeper.EnterGame(500, 2, Noon, QLocale::c()));
    EXPECT_EQ(Keeper.Close(700, 2, true, Noon, QLocale::c()), QString());
    EXPECT_EQ(ScoresOnDisk(RankFile), std::vector<std::int32_t>{900});
}

TEST_F(ScoreKeeper, AGamesScoreIsEnteredOnceAndAskedToBeWrittenAtOnce)
{
    Keeper.BeginGame();
    EXPECT_TRUE(Keeper.EnterGame(1200, 2, Noon, QLocale::c()));
    EXPECT_FALSE(Keeper.EnterGame(1200, 2, Noon, QLocale::c())) << "the end of a game is entered once";
    ASSERT_EQ(Keeper.Save(), QString());
    EXPECT_EQ(Keeper.Close(1200, 2, true, Noon, QLocale::c()), QString());
    EXPECT_EQ(ScoresOnDisk(RankFile), (std::vector<std::int32_t>{1200, 900}));
    EXPECT_EQ(Keeper.Ranking().StatusImage(0), TRanking::siNew);
    EXPECT_EQ(Keeper.Ranking().StatusImage(1), TRanking::siMovedDown);
}

TEST_F(ScoreKeeper, AGameWithoutPointsIsOverButNothingIsWrittenAtOnce)
{
    Keeper.BeginGame();
    EXPECT_FALSE(Keeper.EnterGame(0, 1, Noon, QLocale::c()));
    EXPECT_EQ(Keeper.Ranking().Records().size(), 1u);
}

// Closed after the clock ran out, before the game-over screen showed: the
// game is over and its score kept; closed with time left, it is not.
TEST_F(ScoreKeeper, ClosingEntersAGameWhoseClockRanOut)
{
    for (const bool ClockRanOut : {false, true}) {
        SCOPED_TRACE(ClockRanOut);
        Keeper.BeginGame();
        EXPECT_EQ(Keeper.Close(700, 2, ClockRanOut, Noon, QLocale::c()), QString());
    }
    EXPECT_EQ(ScoresOnDisk(RankFile), (std::vector<std::int32_t>{900, 700}));
}

// The marks compare with the ranking as it stood when the game began.
TEST_F(ScoreKeeper, ANewGameTakesTheMarksSnapshot)
{
    Keeper.BeginGame();
    ASSERT_TRUE(Keeper.EnterGame(1200, 2, Noon, QLocale::c()));
    Keeper.BeginGame();
    EXPECT_EQ(Keeper.Ranking().StatusImage(0), TRanking::siSamePlace);
    EXPECT_EQ(Keeper.Ranking().StatusImage(1), TRanking::siSamePlace);
}

} // namespace
