/*
 * Fills a list view from a ranking with FillRankList and reads the result back through the view's
 * model: texts, spoken texts, icons, alignment and row count. Most tests enter scores into the
 * fixture's ranking, fill its plain tree view and compare single cells. The focus frame and the
 * column widths are tested on a TListView instead. Rows are expected highest score first, whatever
 * the order of entry.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTreeView>

#include "mainwindow/RankView.h"
#include "mainwindow/Ranking.h"
#include "platform/widgets/TListView.h"

namespace {

class RankView : public testing::Test {
protected:
    // Runs before the first fixture is constructed, so the application exists before the member
    // List, a widget, is built. The platform is chosen as the QApplication is constructed, hence
    // the variable is set first; a value already in the environment is kept.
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
        // The order matters, as TRanking's si values index this list. Each icon has its own pixmap
        // and so its own cache key, which IconKey relies on.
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

    // A fresh QTreeView has no model, so FillRankList must have run before this or Rows is called.
    QVariant Cell(int Row, int Column, int Role) const { return List.model()->index(Row, Column).data(Role); }
    QString Text(int Row, int Column) const { return Cell(Row, Column, Qt::DisplayRole).toString(); }
    qint64 IconKey(int Row) const { return Cell(Row, 0, Qt::DecorationRole).value<QIcon>().cacheKey(); }
    int Rows() const { return List.model()->rowCount(); }

    QTreeView List;
    QList<QIcon> StatusIcons;
    TRanking Ranking;
};

TEST_F(RankView, RowsShowRankScoreLevelAndDate)
{
    // Scores rise with the minute, so the last of the nine, 100008 at 09:08:07, ranks first and
    // 1234 comes tenth.
    for (int I = 0; I < 9; ++I)
        Enter(100000 + I, 5, I);
    Enter(1234, 3, 20);
    FillRankList(List, Ranking, StatusIcons);
    ASSERT_EQ(Rows(), 10);
    EXPECT_EQ(Text(0, 0), QStringLiteral("  1"));
    EXPECT_EQ(Text(0, 1), QStringLiteral("000100008"));
    EXPECT_EQ(Text(0, 2), QStringLiteral("05"));
    EXPECT_EQ(Text(0, 3), QStringLiteral("2024/01/05/09:08:07"));
    EXPECT_EQ(Text(9, 0), QStringLiteral(" 10"));
    EXPECT_EQ(Text(9, 1), QStringLiteral("000001234"));
    EXPECT_EQ(Text(9, 2), QStringLiteral("03"));
}

TEST_F(RankView, AScreenReaderReadsEachCellAsTheFigureItIs)
{
    Enter(1234, 3, 20);
    Enter(100000, 12, 8);
    FillRankList(List, Ranking, StatusIcons);
    // Rank and level are spoken without their padding, "03" on the screen being "level 3", while
    // the score keeps its leading zeros.
    const auto Spoken = [this](int Row, int Column) { return Cell(Row, Column, Qt::AccessibleTextRole).toString(); };
    EXPECT_EQ(Spoken(0, 0), QStringLiteral("rank 1"));
    EXPECT_EQ(Spoken(0, 1), QStringLiteral("score 000100000"));
    EXPECT_EQ(Spoken(0, 2), QStringLiteral("level 12"));
    EXPECT_EQ(Spoken(0, 3), QStringLiteral("date 2024/01/05/09:08:07"));
    EXPECT_EQ(Spoken(1, 0), QStringLiteral("rank 2"));
    EXPECT_EQ(Spoken(1, 2), QStringLiteral("level 3"));
}

// Brought to the list by Tab, the keyboard's row is framed, dotted along
// its edges; without the focus the list looks as the mouse alone sees it.
TEST_F(RankView, TheKeyboardsRowIsFramedOnlyWhileTheListHasTheFocus)
{
    Enter(1234, 3, 20);
    Enter(999, 2, 21);
    TListView Shown;
    Shown.resize(300, 120);
    FillRankList(Shown, Ranking, StatusIcons);
    Shown.show();
    QApplication::setActiveWindow(&Shown);
    // Counts the pixels in the text colour down the leftmost column of the first row, where the
    // frame's dots would fall.
    const auto LeftEdge = [&] {
        const QImage Pixels = Shown.viewport()->grab().toImage();
        const QRect Row = Shown.visualRect(Shown.model()->index(0, 0));
        int Marked = 0;
        for (int Y = Row.top(); Y < Row.bottom(); ++Y)
            Marked += QColor(Pixels.pixel(0, Y)) == Shown.palette().color(QPalette::Text);
        return Marked;
    };
    // The window's one control takes the focus as the window comes up.
    Shown.clearFocus();
    EXPECT_EQ(LeftEdge(), 0);
    Shown.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Shown.hasFocus());
    EXPECT_GT(LeftEdge(), 2) << "no dotted frame along the first row's left edge";
    Shown.clearFocus();
    EXPECT_EQ(LeftEdge(), 0);
}

TEST_F(RankView, WideLevelAndScoreKeepAllDigits)
{
    // The largest 32-bit score has ten digits and this level three, one more than each is padded
    // to: padding must never cut.
    Enter(2147483647, 123, 0);
    FillRankList(List, Ranking, StatusIcons);
    EXPECT_EQ(Text(0, 1), QStringLiteral("2147483647"));
    EXPECT_EQ(Text(0, 2), QStringLiteral("123"));
}

TEST_F(RankView, MarksComeFromTheStatusIcons)
{
    Enter(300, 1, 0);
    Enter(100, 1, 1);
    // The saved order is 300, 100. Entering 200 afterwards pushes 100 from second to third, so the
    // rows read same place, new, moved down.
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
    // A fill that only appended would show three rows here, two old and one new.
    EXPECT_EQ(Rows(), 1);
}

TEST_F(RankView, NumbersAlignRightRankAndDateLeft)
{
    Enter(300, 1, 0);
    FillRankList(List, Ranking, StatusIcons);
    const int Left = int(Qt::AlignLeft | Qt::AlignVCenter), Right = int(Qt::AlignRight | Qt::AlignVCenter);
    const int Expected[] = {Left, Right, Right, Left};
    for (int Column = 0; Column < 4; ++Column)
        EXPECT_EQ(Cell(0, Column, Qt::TextAlignmentRole).toInt(), Expected[Column]) << Column;
    EXPECT_FALSE(Cell(0, 1, Qt::DecorationRole).isValid());
}

// A full ranking file holds tens of thousands of entries: the list keeps
// them all, and a refill keeps the layout's column widths.
TEST_F(RankView, ThousandsOfEntriesAllListedAndRefillsKeepTheWidths)
{
    TListView Wide;
    Wide.setProperty("columnWidths", QStringLiteral("49,80,30,133"));
    TRanking Long;
    QTemporaryDir Folder;
    QFile File(Folder.filePath(QStringLiteral("Long.dat")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    for (int I = 0; I < 20000; ++I)
        File.write(QByteArray::number(100 + I) + ",1,2024/01/05/09:00:07\r\n");
    File.close();
    ASSERT_TRUE(Long.Load(QFile::encodeName(File.fileName())).isEmpty());
    FillRankList(Wide, Long, StatusIcons);
    EXPECT_EQ(Wide.model()->rowCount(), 20000);
    FillRankList(Wide, Long, StatusIcons);
    EXPECT_EQ(Wide.model()->rowCount(), 20000);
    EXPECT_EQ(Wide.columnWidth(0), 49);
    EXPECT_EQ(Wide.columnWidth(3), 133);
    // The rank is one space and then at least two places: "  1", " 10", and here " 20000", so long
    // ranks keep the space.
    EXPECT_EQ(Wide.model()->index(19999, 0).data().toString(), QStringLiteral(" 20000"));
}

} // namespace
