#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QPixmap>
#include <QTreeWidget>

#include "mainwindow/RankView.h"
#include "mainwindow/Ranking.h"

namespace {

class RankView : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int Argc = 1;
        static char Name[] = "ranking_tests";
        static char* Argv[] = {Name, nullptr};
        static QApplication Application(Argc, Argv);
    }

    void SetUp() override
    {
        List.setColumnCount(4);
        for (const QColor& Colour : {QColor(Qt::red), QColor(Qt::gray), QColor(Qt::blue)}) {
            QPixmap Mark(25, 16);
            Mark.fill(Colour);
            StatusIcons.append(QIcon(Mark));
        }
    }

    void Enter(std::int32_t Score, std::int32_t Level, int Minute)
    {
        Ranking.AddScore(Score, Level, QDateTime(QDate(2024, 1, 5), QTime(9, Minute, 7)), QLocale::c());
    }

    QString Text(int Row, int Column) const { return List.topLevelItem(Row)->text(Column); }
    qint64 IconKey(int Row) const { return List.topLevelItem(Row)->icon(0).cacheKey(); }

    QTreeWidget List;
    QList<QIcon> StatusIcons;
    TRanking Ranking;
};

TEST_F(RankView, RowsShowRankScoreLevelAndDate)
{
    for (int I = 0; I < 9; ++I)
        Enter(100000 + I, 5, I);
    Enter(1234, 3, 20);
    FillRankList(List, Ranking, StatusIcons);
    ASSERT_EQ(List.topLevelItemCount(), 10);
    EXPECT_EQ(Text(0, 0), QStringLiteral("  1"));
    EXPECT_EQ(Text(0, 1), QStringLiteral("000100008"));
    EXPECT_EQ(Text(0, 2), QStringLiteral("05"));
    EXPECT_EQ(Text(0, 3), QStringLiteral("2024/01/05/09:08:07"));
    EXPECT_EQ(Text(9, 0), QStringLiteral(" 10"));
    EXPECT_EQ(Text(9, 1), QStringLiteral("000001234"));
    EXPECT_EQ(Text(9, 2), QStringLiteral("03"));
}

TEST_F(RankView, WideLevelAndScoreKeepAllDigits)
{
    Enter(2147483647, 123, 0);
    FillRankList(List, Ranking, StatusIcons);
    EXPECT_EQ(Text(0, 1), QStringLiteral("2147483647"));
    EXPECT_EQ(Text(0, 2), QStringLiteral("123"));
}

TEST_F(RankView, MarksComeFromTheStatusIcons)
{
    Enter(300, 1, 0);
    Enter(100, 1, 1);
    Ranking.SaveRankPositions();
    Enter(200, 1, 2);
    FillRankList(List, Ranking, StatusIcons);
    EXPECT_EQ(IconKey(0), StatusIcons[TRanking::siSamePlace].cacheKey());
    EXPECT_EQ(IconKey(1), StatusIcons[TRanking::siNew].cacheKey());
    EXPECT_EQ(IconKey(2), StatusIcons[TRanking::siMovedDown].cacheKey());
}

TEST_F(RankView, RefillReplacesTheRows)
{
    Enter(300, 1, 0);
    Enter(200, 1, 1);
    FillRankList(List, Ranking, StatusIcons);
    Ranking.TrimRanking(1);
    FillRankList(List, Ranking, StatusIcons);
    EXPECT_EQ(List.topLevelItemCount(), 1);
}

TEST_F(RankView, CellsTakeTheAlignmentOfTheirHeader)
{
    List.headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    Enter(300, 1, 0);
    FillRankList(List, Ranking, StatusIcons);
    EXPECT_EQ(List.topLevelItem(0)->data(1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(List.topLevelItem(0)->data(0, Qt::TextAlignmentRole).isValid());
}

} // namespace
