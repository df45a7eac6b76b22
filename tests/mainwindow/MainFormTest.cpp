// The real main window driven through its screens by clicks, with the engine
// on a clock the test steps, checked for what a player sees.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "boardview/GameImages.h"
#include "boardview/SquareGrid.h"
#include "mainwindow/MainSpeech.h"
#include "mainwindow/MainUnit.h"
#include "platform/widgets/AccessibleWidgets.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GatedClock.h"
#include "tests/support/ImageDiff.h"
#include "ui_MainUnit.h"

namespace {

// Nothing in a row or column of three and no move at all, except moving
// the 4 at row 0, column 1 down into the two 4s of row 1.
constexpr TBoardText OneMoveBoard = {
    "14736251", "36441473", "51473625", "73625147", "25147362", "47362514", "62514736", "14736251",
};

constexpr QRgb DarkRed = qRgb(128, 0, 0);

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClock(&Clock);
        QFile::remove(RankPath());
    }

    void TearDown() override
    {
        Close();
        SetClock(nullptr);
        QFile::remove(RankPath());
    }

    static QString RankPath() { return QCoreApplication::applicationFilePath() + QStringLiteral(".dat"); }

    void Open()
    {
        Form = std::make_unique<TMainForm>();
        TGameThread* Engine = &Form->Game();
        Clock.SetReleaseWhen([Engine] { return Engine->Terminated(); });
        Form->show();
    }

    void Close()
    {
        Form.reset();
        Clock.SetReleaseWhen(nullptr);
        Clock.Open();
    }

    const Ui::MainForm& Ui() const { return Form->Components(); }
    TGameState State() const { return Form->Game().ReadState(); }

    // Serves the engine's repaints and the window's events until Done holds.
    bool PumpUntil(const std::function<bool()>& Done)
    {
        for (int Round = 0; Round < 200000; ++Round) {
            if (Done())
                return true;
            TThread::CheckSynchronize(1);
            QCoreApplication::processEvents();
        }
        return Done();
    }

    // Lets the engine through Count more sleeps and waits until it is held again.
    void Step(int Count = 1)
    {
        const int Target = Clock.Passed() + Count;
        Clock.Allow(Count);
        ASSERT_TRUE(PumpUntil([&] { return Clock.Passed() >= Target && Clock.Held(); }));
    }

    void PlayWithBoard(const TBoardText& Board)
    {
        QTest::mouseClick(Ui().SpeedButton2, Qt::LeftButton);
        LayBoard(Form->Game(), Board); // the engine is suspended on the title screen
    }

    void Start()
    {
        Clock.Hold();
        QTest::mouseClick(Ui().SpeedButton3, Qt::LeftButton);
        ASSERT_TRUE(PumpUntil([&] { return Clock.Held(); }));
    }

    // A new game with Score on it, started and left to run freely: untouched,
    // its clock runs out.
    void PlayUntouched(std::int32_t Score)
    {
        PlayWithBoard(OneMoveBoard);
        Form->Game().Score = Score;
        Start();
        Clock.Open();
    }

    // Plays the one move with every quota already met, so the cascade's end
    // clears the level; returns once its title panel is up.
    void ClearTheFirstLevel()
    {
        PlayWithBoard(OneMoveBoard);
        for (int Kind = 1; Kind <= KindCount; ++Kind)
            Form->Game().Collected[Kind] = 5;
        Start();
        ClickCell(0, 1);
        ClickCell(1, 1);
        Clock.Open();
        ASSERT_TRUE(PumpUntil([&] { return Ui().PnlTitle->isVisible(); }));
    }

    // Sent directly: QTest would take the point (0, 0) for the widget's centre.
    void Release(Qt::MouseButton Button, int X, int Y)
    {
        const QPointF At(X, Y);
        QMouseEvent Event(QEvent::MouseButtonRelease, At, Ui().BoxGame->mapToGlobal(At), Button, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(Ui().BoxGame, &Event);
    }

    void ClickCell(int Row, int Col)
    {
        const TRect R = Grid.CellRect(Col, Row);
        Release(Qt::LeftButton, R.Left + 10, R.Top + 10);
    }

    QImage CellPixels(int Row, int Col) const
    {
        const TRect R = Grid.CellRect(Col, Row);
        return Form->ComposedBoard().copy(ToQRect(R)).convertToFormat(QImage::Format_RGB32);
    }

    // What a picture of a list looks like drawn on the white board.
    static QImage OnWhite(const QImage& Picture)
    {
        QImage Expected(Picture.size(), QImage::Format_RGB32);
        Expected.fill(Qt::white);
        QPainter(&Expected).drawImage(0, 0, Picture);
        return Expected;
    }

    TGatedClock Clock;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(MainFormTest, StartsOnTheGameOverScreenOverEverything)
{
    Open();
    ASSERT_TRUE(PumpUntil([&] { return Ui().PnlGameOver->isVisible(); }));
    EXPECT_EQ(Form->windowTitle(), "MainForm");
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(Form.get());
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->text(QAccessible::Name), "Brambooly") << "a screen reader names the window by the game";
    EXPECT_EQ(Form->size(), QSize(312, 405));
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
    EXPECT_EQ(Ui().PnlGameOver->geometry(), QRect(10, 10, 292, 385));
    EXPECT_TRUE(Ui().PnlTitle->isVisible()); // under the game-over panel, with the game prepared at start
    EXPECT_EQ(Ui().LblLevel2->text(), "1");
    EXPECT_EQ(Ui().LblNext2->text(), "5");
    EXPECT_TRUE(Form->Game().Suspended());
    EXPECT_EQ(Ui().LstvRank->model()->rowCount(), 0);
}

TEST_F(MainFormTest, PlayShowsTheTitleAndTheBoardIgnoresClicksUntilStart)
{
    Open();
    PlayWithBoard(OneMoveBoard);
    EXPECT_FALSE(Ui().PnlGameOver->isVisible());
    EXPECT_TRUE(Ui().PnlTitle->isVisible());
    EXPECT_EQ(Ui().LblLevel2->text(), "1");
    EXPECT_EQ(State().Score, 0);

    const QString HintBefore = Ui().LblHint->text();
    ClickCell(3, 3);
    Release(Qt::RightButton, 100, 100);
    EXPECT_EQ(State().Selected, NoCell);
    EXPECT_EQ(Ui().LblHint->text(), HintBefore);

    Start();
    EXPECT_FALSE(Ui().PnlTitle->isVisible());
    EXPECT_FALSE(Form->Game().Suspended());
}

TEST_F(MainFormTest, ReleasesOnTheBoardSelectTheCellUnderThePointer)
{
    struct TCase {
        int X, Y;
        TCell Expected;
    };
    const TCase Cases[] = {
        {40, 10, {0, 1}},  {10, 40, {1, 0}}, {282, 282, {7, 7}}, {0, 0, {0, 0}},
        {300, 50, NoCell}, {-3, 50, NoCell}, {50, -3, NoCell},   {50, 283, NoCell},
    };
    Open();
    PlayWithBoard(OneMoveBoard);
    Start();
    for (const TCase& Case : Cases) {
        Release(Qt::LeftButton, 300, 300); // outside: clears any selection
        ASSERT_EQ(State().Selected, NoCell);
        Release(Qt::LeftButton, Case.X, Case.Y);
        EXPECT_EQ(State().Selected, Case.Expected) << Case.X << "," << Case.Y;
    }
    // A second release on the same cell deselects it; the middle button does nothing.
    Release(Qt::LeftButton, 300, 300);
    ClickCell(2, 2);
    Release(Qt::MiddleButton, 100, 100);
    EXPECT_EQ(State().Selected, (TCell{2, 2}));
    ClickCell(2, 2);
    EXPECT_EQ(State().Selected, NoCell);
}

TEST_F(MainFormTest, RightClickShowsTheHintAndKeepsTheSelection)
{
    Open();
    PlayWithBoard(OneMoveBoard);
    Start();
    ClickCell(5, 5);
    Release(Qt::RightButton, 200, 200);
    EXPECT_EQ(Ui().LblHint->text(), "MOVE (1,2) DOWN");
    EXPECT_EQ(State().Selected, (TCell{5, 5}));
}

namespace {

// Counts the paint events a widget receives.
class TPaintCounter final : public QObject {
public:
    explicit TPaintCounter(QWidget* Watched) { Watched->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        Count += Event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST_F(MainFormTest, AFrameInWhichOnlyTheGaugeChangesLeavesTheBoardAlone)
{
    Open();
    PlayWithBoard(OneMoveBoard);
    Start();
    QCoreApplication::processEvents(); // the board uncovered by the title panel
    TPaintCounter BoardPaints(Ui().BoxGame);
    const qint64 Board = Form->ComposedBoard().cacheKey();
    Step(); // 1 ms: the gauge falls to 99 %
    QCoreApplication::processEvents();
    EXPECT_EQ(Ui().GaugeTimer->PercentDone(), 99);
    EXPECT_EQ(Form->ComposedBoard().cacheKey(), Board) << "the board was composed again";
    EXPECT_EQ(BoardPaints.Count, 0) << "the board was copied to the screen again";

    ClickCell(0, 1);
    Step();
    QCoreApplication::processEvents();
    EXPECT_NE(Form->ComposedBoard().cacheKey(), Board);
    EXPECT_EQ(BoardPaints.Count, 1) << "a selection is the board's";
}

TEST_F(MainFormTest, TheScreenShowsTheComposedBoardAfterEveryFrame)
{
    // Frames send only the cells that changed: whatever they left out would
    // stay on the screen from before. Read back from the X server itself.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "reading the screen back needs an X server";
    Open();
    PlayWithBoard(OneMoveBoard);
    Start();
    QCoreApplication::processEvents();
    const QRect Board(Ui().BoxGame->mapTo(Form.get(), QPoint(0, 0)), Ui().BoxGame->size());
    const auto OnScreen = [&] {
        QCoreApplication::processEvents(); // the board's update
        return Form->screen()->grabWindow(Form->winId()).toImage().copy(Board).convertToFormat(QImage::Format_RGB32);
    };
    const auto Composed = [&] {
        return Form->ComposedBoard().copy(QRect(QPoint(0, 0), Board.size())).convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_EQ(Form->devicePixelRatioF(), 1.0);
    // The window reaches the screen as the server maps it, in its own time.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    for (int Round = 0; Round < 500 && OnScreen() != Composed(); ++Round)
        TThread::CheckSynchronize(1);
    ASSERT_EQ(FirstDifference(OnScreen(), Composed()), "same") << "the first board";
    const struct {
        const char* What;
        std::function<void()> Act;
    } Frames[] = {
        {"a selection", [&] { ClickCell(2, 2); }},
        {"another selection",
         [&] {
             ClickCell(2, 2);
             ClickCell(0, 1);
         }},
        {"the request taken up", [&] { ClickCell(1, 1); }},
        {"the swap", [] {}},
        {"the run marked", [] {}},
        {"the bursts", [] {}},
        {"a fall", [] {}},
        {"a fall", [] {}},
        {"a fall", [] {}},
    };
    for (const auto& Frame : Frames) {
        Frame.Act();
        Step();
        EXPECT_EQ(FirstDifference(OnScreen(), Composed()), "same") << Frame.What;
    }
    EXPECT_GT(State().Score, 0) << "the swap made its run";
}

TEST_F(MainFormTest, TheSelectedCellShowsTheDarkRedSquareAtTheNextRepaint)
{
    Open();
    PlayWithBoard(OneMoveBoard);
    Start();
    ClickCell(0, 1);
    Step();
    const TRect R = Grid.CellRect(1, 0);
    const QImage& Board = Form->ComposedBoard();
    EXPECT_EQ(Board.pixel(R.Left, R.Top), qRgb(0, 0, 0));
    EXPECT_EQ(Board.pixel(R.Right - 1, R.Bottom - 1), qRgb(0, 0, 0));
    EXPECT_EQ(Board.pixel(R.Left + 1, R.Top + 1), DarkRed);
    const TRect Other = Grid.CellRect(0, 0);
    EXPECT_EQ(Board.pixel(Other.Left + 1, Other.Top + 1), qRgb(255, 255, 255));
}

TEST_F(MainFormTest, ASwapThatMakesARunShowsTheExcitedAnimalsThenTheBursts)
{
    Open();
    PlayWithBoard(OneMoveBoard);
    Start();
    ClickCell(0, 1);
    ClickCell(1, 1);
    Step(); // idle: the request is taken up
    Step(); // the swap
    Step(); // runs found: shown marked for the removal's long pause
    ASSERT_EQ(State().Phase, gpRemove);
    const TGameImages Images;
    for (int Col = 1; Col <= 3; ++Col)
        EXPECT_EQ(CellPixels(1, Col), OnWhite(Images.ListIcon.Image(4 + 8))) << Col;
    EXPECT_EQ(CellPixels(2, 1), OnWhite(Images.ListIcon.Image(State().Cells[2][1])));

    Step(); // removed and credited: bursts where the animals were
    ASSERT_EQ(State().Phase, gpFall);
    for (int Col = 1; Col <= 3; ++Col)
        EXPECT_EQ(CellPixels(1, Col), OnWhite(Images.ListIcon2.Image(0))) << Col;
    EXPECT_EQ(Ui().LblKind4->text(), "3");
    EXPECT_EQ(Ui().LblScore->text(), "000000350");
    EXPECT_EQ(Ui().LblHiScore->text(), "000000350");
    EXPECT_EQ(Ui().GaugeTimer->PercentDone(), 100);
}

TEST_F(MainFormTest, AClearedLevelLeadsToTheTitleOfTheNextLevel)
{
    Open();
    ClearTheFirstLevel();
    EXPECT_TRUE(Form->Game().Suspended());
    EXPECT_EQ(Ui().LblLevel2->text(), "2");
    EXPECT_EQ(Ui().LblNext2->text(), "7");
    const TGameState Cleared = State();
    EXPECT_EQ(Cleared.Level, 2);
    EXPECT_GE(Cleared.Score, 350 + 5000);
    EXPECT_EQ(Ui().ImgBonus2->Picture(), TGameImages().ListIcon.Image(Cleared.BonusKind));

    // The same game goes on.
    Clock.Hold();
    QTest::mouseClick(Ui().SpeedButton3, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return Clock.Held(); }));
    EXPECT_FALSE(Ui().PnlTitle->isVisible());
    EXPECT_EQ(State().Level, 2);
    EXPECT_EQ(State().Score, Cleared.Score);
}

TEST_F(MainFormTest, TimeUpEntersTheScoreMarkedNewOnTheGameOverScreen)
{
    Open();
    PlayUntouched(1234);
    ASSERT_TRUE(PumpUntil([&] { return Ui().PnlGameOver->isVisible(); }));
    EXPECT_TRUE(Form->Game().Suspended());
    const QAbstractItemModel* Rows = Ui().LstvRank->model();
    ASSERT_EQ(Rows->rowCount(), 1);
    EXPECT_EQ(Rows->index(0, 0).data().toString(), "  1");
    EXPECT_EQ(Rows->index(0, 1).data().toString(), "000001234");
    EXPECT_EQ(Rows->index(0, 2).data().toString(), "01");
    const QIcon Icon = Rows->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    const QImage Mark = Icon.pixmap(QSize(25, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(Mark, TGameImages().ImglStatus.Image(0).convertToFormat(QImage::Format_ARGB32));
    // The finished game's score is on disk at once, not only at exit.
    ASSERT_TRUE(PumpUntil([&] { return QFile(RankPath()).size() > 0; }));
    QFile File(RankPath());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_TRUE(File.readAll().startsWith("1234,1,"));

    // Play again at once: the press right after the game-over repaint counts.
    QTest::mouseClick(Ui().SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(Ui().PnlTitle->isVisible());
    EXPECT_EQ(State().Score, 0);
    EXPECT_EQ(State().Level, 1);
}

// Once the clock has run out the game is over: closing before the game-over
// screen came up still enters the score, at every moment of the sequence and
// when the clock ran out just before the close.
TEST_F(MainFormTest, ClosingAfterTheClockRanOutEntersTheScore)
{
    for (int Sleeps = 0; Sleeps < 3; ++Sleeps) {
        SCOPED_TRACE(Sleeps);
        QFile::remove(RankPath());
        Open();
        PlayWithBoard(OneMoveBoard);
        Form->Game().Score = 777;
        Form->Game().TimeLeft = -1;
        Start(); // the first turn finds the time up: held in the sweep's pause
        if (Sleeps > 0)
            Step(Sleeps);
        EXPECT_FALSE(Ui().PnlGameOver->isVisible());
        Close();
        QFile File(RankPath());
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        EXPECT_TRUE(File.readAll().startsWith("777,1,"));
    }
}

TEST_F(MainFormTest, ClosingOnTheGameOverScreenEntersTheScoreOnce)
{
    Open();
    PlayUntouched(1234);
    ASSERT_TRUE(PumpUntil([&] { return Ui().PnlGameOver->isVisible(); }));
    Close();
    QFile File(RankPath());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll().count("1234,1,"), 1);
}

QString BonusName(const TGameState& State) { return QStringLiteral("bonus animal ") + AnimalName(State.BonusKind); }

// Each title panel is read as it comes up, with its level, quota and bonus
// animal: after a new game and after a cleared level.
TEST_F(MainFormTest, EachTitlePanelIsReadWithItsLevelQuotaAndBonusAnimal)
{
    Open();
    const auto* Announcer = Form->findChild<TAnnouncer*>();
    ASSERT_NE(Announcer, nullptr);
    PlayWithBoard(OneMoveBoard);
    const QString FirstTitle = "level 1, 5 of every animal to collect, " + BonusName(State());
    EXPECT_EQ(Announcer->LastSaid(), FirstTitle);
    EXPECT_EQ(Ui().SpeedButton3->accessibleDescription(), FirstTitle);

    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Form->Game().Collected[Kind] = 5;
    Start();
    ClickCell(0, 1);
    ClickCell(1, 1);
    Clock.Open();
    ASSERT_TRUE(PumpUntil([&] { return Ui().PnlTitle->isVisible(); }));
    const QString NextTitle = "level 2, 7 of every animal to collect, " + BonusName(State());
    EXPECT_EQ(Announcer->LastSaid(), NextTitle);
    EXPECT_EQ(Ui().SpeedButton3->accessibleDescription(), NextTitle);
    EXPECT_EQ(Ui().LblLevel2->accessibleName(), "level 2");
    EXPECT_EQ(Ui().LblNext2->accessibleName(), "7 of every animal to collect");
}

// The bonus animal's name is the picture's, also when a new game draws
// another animal with every figure beside the board as the last game began.
TEST_F(MainFormTest, TheBonusAnimalsNameFollowsItsPicture)
{
    const TGameImages Images;
    Open();
    std::int32_t Named = State().BonusKind;
    int Changes = 0;
    for (int Game = 0; Game < 30 && Changes < 3; ++Game) {
        SCOPED_TRACE(Game);
        PlayWithBoard(OneMoveBoard);
        const TGameState New = State();
        Changes += New.BonusKind != Named;
        Named = New.BonusKind;
        EXPECT_EQ(Ui().ImgBonus2->Picture(), Images.ListIcon.Image(New.BonusKind));
        EXPECT_EQ(Ui().ImgBonus2->accessibleName(), BonusName(New));
        EXPECT_EQ(Ui().ImgBonus->accessibleName(), BonusName(New));
        // Over at once: back to the game-over screen for the next game.
        Form->Game().TimeLeft = -1;
        Start();
        Clock.Open();
        ASSERT_TRUE(PumpUntil([&] { return Ui().PnlGameOver->isVisible(); }));
    }
    EXPECT_EQ(Changes, 3) << "the games drew the same bonus animal again and again";
}

// The gauge is named by the percentage it shows, step after step as the
// clock runs down, and full again when the next game starts.
TEST_F(MainFormTest, TheTimeGaugesNameFollowsItsPercentage)
{
    const auto NamedAsShown = [&] {
        return Ui().GaugeTimer->accessibleName() == QStringLiteral("time %1 %").arg(Ui().GaugeTimer->PercentDone());
    };
    Open();
    for (int Game = 0; Game < 2; ++Game) {
        SCOPED_TRACE(Game);
        PlayWithBoard(OneMoveBoard);
        Start();
        EXPECT_TRUE(NamedAsShown()) << Ui().GaugeTimer->accessibleName().toStdString();
        int Turns = 0;
        while (Ui().GaugeTimer->PercentDone() > 97 && Turns++ < 1000) {
            Step();
            EXPECT_TRUE(NamedAsShown()) << Ui().GaugeTimer->accessibleName().toStdString();
        }
        EXPECT_EQ(Ui().GaugeTimer->accessibleName(), "time 97 %");
        Form->Game().TimeLeft = -1;
        Clock.Open();
        ASSERT_TRUE(PumpUntil([&] { return Ui().PnlGameOver->isVisible(); }));
    }
}

// Closes each message box as it comes up, keeping its text.
class TBoxCloser {
public:
    TBoxCloser()
    {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Texts << Box->text();
                Box->reject();
            }
        });
        Timer.start(1);
    }
    QStringList Texts;

private:
    QTimer Timer;
};

// On a full disk the save at the game's end and the one at exit both say so
// in the error box, and the ranking file keeps every byte it had.
TEST_F(MainFormTest, AFullDiskIsReportedAtTheGamesEndAndAtExit)
{
    TFullDisk Disk;
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason().toStdString();
    const QString Scores = Disk.Path(QStringLiteral("Brambooly.dat"));
    const QByteArray Old = "5000,3,2024/01/05/09:03:07\r\n";
    {
        QFile File(Scores);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Old);
    }
    ASSERT_TRUE(Disk.FillUp());
    // The window's own file leads onto the full disk.
    ASSERT_TRUE(QFile::link(Scores, RankPath()));
    TBoxCloser Boxes;
    Open();
    PlayUntouched(1234);
    ASSERT_TRUE(PumpUntil([&] { return Ui().PnlGameOver->isVisible() && Boxes.Texts.size() == 1; }));
    Close();
    ASSERT_EQ(Boxes.Texts.size(), 2);
    for (const QString& Text : Boxes.Texts)
        EXPECT_TRUE(Text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << Text.toStdString();
    QFile File(Scores);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), Old);
}

TEST_F(MainFormTest, ClosingOnEveryScreenEndsPromptlyAndWritesTheRanking)
{
    struct TScreen {
        const char* Name;
        std::function<void()> Reach;
    };
    const TScreen Screens[] = {
        {"game over at start", [] {}},
        {"title of a new game", [this] { PlayWithBoard(OneMoveBoard); }},
        {"title after a cleared level", [this] { ClearTheFirstLevel(); }},
    };
    for (const TScreen& Screen : Screens) {
        SCOPED_TRACE(Screen.Name);
        QFile::remove(RankPath());
        Open();
        Screen.Reach();
        EXPECT_TRUE(Form->Game().Suspended());
        Close();
        EXPECT_TRUE(QFile::exists(RankPath()));
    }
}

TEST_F(MainFormTest, ClosingWhilePlayingWritesTheRankingWithoutThatGame)
{
    {
        QFile File(RankPath());
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("5000,3,2024/01/05/09:03:07\r\n");
    }
    Open();
    EXPECT_EQ(Ui().LblHiScore->text(), "000005000");
    PlayUntouched(9999);
    Close();
    QFile File(RankPath());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), QByteArray("5000,3,2024/01/05/09:03:07\r\n"));
}

// The keyboard: the same screens and moves as the pointer, sent to the widget
// that has the focus, as the window's keys are.
class MainFormKeys : public MainFormTest {
protected:
    void Key(Qt::Key Pressed)
    {
        QWidget* Focused = Form->focusWidget();
        ASSERT_NE(Focused, nullptr);
        QTest::keyClick(Focused, Pressed);
    }
    std::string Focused() const { return Form->focusWidget() ? Form->focusWidget()->objectName().toStdString() : ""; }

    // The level of OneMoveBoard started by Return on both panels, the engine held.
    void StartByKeys()
    {
        Key(Qt::Key_Return);
        ASSERT_TRUE(Ui().PnlTitle->isVisible());
        LayBoard(Form->Game(), OneMoveBoard);
        Clock.Hold();
        Key(Qt::Key_Return);
        ASSERT_TRUE(PumpUntil([&] { return Clock.Held(); }));
        ASSERT_FALSE(Ui().PnlTitle->isVisible());
    }

    // The cursor's frame lies in the line band left of its cell.
    bool CursorFramed(int Row, int Col) const
    {
        const TRect R = Grid.CellRect(Col, Row);
        return Form->ComposedBoard().pixel(R.Left - 2, R.Top + 10) == qRgb(0, 0, 255);
    }
};

TEST_F(MainFormKeys, TheFrontPanelsButtonHasTheFocusAndTabGoesBetweenTheShownButtonsAndTheRanking)
{
    Open();
    EXPECT_EQ(Focused(), "SpeedButton2");
    // The title panel lies under the game-over panel: its button cannot be reached.
    EXPECT_FALSE(Ui().SpeedButton3->isEnabled());
    for (const char* Next : {"SpeedButton1", "LstvRank", "SpeedButton2", "SpeedButton1"}) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focused(), Next);
    }
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), "SpeedButton2");
    Key(Qt::Key_Space);
    EXPECT_TRUE(Ui().PnlTitle->isVisible());
    EXPECT_FALSE(Ui().PnlGameOver->isVisible());
    EXPECT_EQ(Focused(), "SpeedButton3");
    EXPECT_FALSE(Ui().SpeedButton1->isEnabled());
    EXPECT_FALSE(Ui().SpeedButton2->isEnabled());
    Key(Qt::Key_Return);
    EXPECT_FALSE(Ui().PnlTitle->isVisible());
    EXPECT_FALSE(Form->Game().Suspended());
    EXPECT_EQ(Focused(), "BoxGame");
    EXPECT_FALSE(Ui().SpeedButton3->isEnabled());
}

TEST_F(MainFormKeys, ArrowsMoveTheCursorToTheEdgesAndSpaceSelectsAndSwapsAsClicksDo)
{
    Open();
    StartByKeys();
    EXPECT_FALSE(CursorFramed(0, 0)); // nothing shows until a key moves it
    for (const Qt::Key Pressed : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Up})
        Key(Pressed);
    EXPECT_TRUE(CursorFramed(0, 0));
    Key(Qt::Key_Space);
    EXPECT_EQ(State().Selected, (TCell{0, 0}));
    Key(Qt::Key_Return); // on the same cell: deselected
    EXPECT_EQ(State().Selected, NoCell);
    for (int Step = 0; Step < 9; ++Step)
        Key(Qt::Key_Right);
    EXPECT_TRUE(CursorFramed(0, 7));
    EXPECT_FALSE(CursorFramed(0, 0));
    // The one move: the 4 at row 0, column 1 down.
    for (int Step = 0; Step < 6; ++Step)
        Key(Qt::Key_Left);
    Key(Qt::Key_Space);
    EXPECT_EQ(State().Selected, (TCell{0, 1}));
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    EXPECT_EQ(State().SwapDir, sdDown);
    // A click hides the cursor.
    ClickCell(6, 6);
    EXPECT_FALSE(CursorFramed(1, 1));
}

TEST_F(MainFormKeys, HShowsTheHintAndPutsTheCursorOnTheAnimalToMove)
{
    Open();
    StartByKeys();
    Key(Qt::Key_H);
    EXPECT_EQ(Ui().LblHint->text(), "MOVE (1,2) DOWN");
    EXPECT_TRUE(CursorFramed(0, 1));
    Key(Qt::Key_Space);
    EXPECT_EQ(State().Selected, (TCell{0, 1}));
}

TEST_F(MainFormKeys, PPausesTheRunningLevelUnderItsBannerAndPOrAClickResumes)
{
    Open();
    StartByKeys();
    const QImage Playing = Form->ComposedBoard().copy(ToQRect(Grid.CellRect(0, 0)));
    Clock.Open();
    Key(Qt::Key_P);
    ASSERT_TRUE(Form->Game().Suspended());
    const std::int32_t Left = State().TimeLeft;
    const int Sleeps = Clock.Passed();
    for (int Round = 0; Round < 50; ++Round) {
        TThread::CheckSynchronize(1);
        QCoreApplication::processEvents();
    }
    // Stopped: no turn ran and no time was charged.
    EXPECT_EQ(State().TimeLeft, Left);
    EXPECT_EQ(Clock.Passed(), Sleeps);
    // The board is covered: its corner cell shows no animal.
    QImage Corner = CellPixels(0, 0);
    QImage White(Corner.size(), QImage::Format_RGB32);
    White.fill(Qt::white);
    EXPECT_EQ(Corner, White);
    EXPECT_NE(Corner, Playing.convertToFormat(QImage::Format_RGB32));
    // Keys other than P do nothing meanwhile; a click only resumes.
    Key(Qt::Key_Space);
    EXPECT_EQ(State().Selected, NoCell);
    Release(Qt::LeftButton, 10, 10);
    EXPECT_FALSE(Form->Game().Suspended());
    EXPECT_EQ(State().Selected, NoCell);
    Key(Qt::Key_Pause);
    EXPECT_TRUE(Form->Game().Suspended());
    Key(Qt::Key_P);
    EXPECT_FALSE(Form->Game().Suspended());
    EXPECT_NE(CellPixels(0, 0), White);
}

// The issue was P in the level-clear sweep: the title panel's arrival
// ended the pause, and the next level ran behind its own panel.
TEST_F(MainFormKeys, PInTheLevelClearHoldsItAndTheNextLevelWaitsForItsPanel)
{
    Open();
    Key(Qt::Key_Return);
    LayBoard(Form->Game(), OneMoveBoard);
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Form->Game().Collected[Kind] = 5;
    Clock.Hold();
    Key(Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return Clock.Held(); }));
    ClickCell(0, 1);
    ClickCell(1, 1);
    for (int Turn = 0; Turn < 20 && State().Level == 1; ++Turn)
        Step();
    ASSERT_EQ(State().Level, 2) << "the level was cleared: its sweep is shown";
    Clock.Open();
    Key(Qt::Key_P);
    ASSERT_TRUE(Form->Game().Paused());
    const TGameState Held = State();
    for (int Round = 0; Round < 50; ++Round) {
        TThread::CheckSynchronize(1);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(Ui().PnlTitle->isVisible()) << "the paused sequence came to its end";
    EXPECT_TRUE(State().Cells == Held.Cells);
    QImage White(CellPixels(0, 0).size(), QImage::Format_RGB32);
    White.fill(Qt::white);
    EXPECT_EQ(CellPixels(0, 0), White) << "the board is covered";

    Key(Qt::Key_P);
    ASSERT_TRUE(PumpUntil([&] { return Ui().PnlTitle->isVisible(); }));
    for (int Round = 0; Round < 50; ++Round) {
        TThread::CheckSynchronize(1);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(Form->Game().Suspended()) << "level 2 runs behind its title panel";
    EXPECT_EQ(State().Phase, gpCheckMoves) << "level 2 played a turn behind its title panel";
    EXPECT_EQ(State().TimeLeft, State().TimeLimit);
    EXPECT_EQ(Focused(), "SpeedButton3");
}

TEST_F(MainFormKeys, AHiddenPanelsButtonCannotBePressedByAnyMeans)
{
    Open();
    StartByKeys();
    Form->Game().Score = 1400;
    const std::array<QAbstractButton*, 3> Buttons{Ui().SpeedButton1, Ui().SpeedButton2, Ui().SpeedButton3};
    for (QAbstractButton* Button : Buttons) {
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Button);
        ASSERT_NE(Accessible, nullptr);
        ASSERT_NE(Accessible->actionInterface(), nullptr);
        Accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::mouseClick(Button, Qt::LeftButton);
    }
    // Qt's own accessible press holds the button down and clicks it after a
    // short animation: once no button is held, any such click has come.
    const QDeadlineTimer Bound(10000);
    const auto AnyHeld = [&] {
        return std::any_of(Buttons.begin(), Buttons.end(), [](auto* B) { return B->isDown(); });
    };
    while (AnyHeld() && !Bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(AnyHeld());
    // What the clicks handed over, served.
    TThread::CheckSynchronize(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Ui().PnlGameOver->isVisible());
    EXPECT_FALSE(Ui().PnlTitle->isVisible());
    EXPECT_EQ(State().Score, 1400);
    EXPECT_FALSE(Form->Game().Suspended());
}

TEST_F(MainFormKeys, HiddenAndCoveredControlsAreNotShowingToAScreenReader)
{
    Open();
    const auto Invisible = [](QObject* Object) {
        QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Object);
        return Accessible && Accessible->state().invisible;
    };
    // The first screen: the game-over panel covers the title panel and the status bars.
    EXPECT_TRUE(Invisible(Ui().SpeedButton3));
    EXPECT_TRUE(Invisible(Ui().Label4));
    EXPECT_TRUE(Invisible(Ui().LblScore));
    EXPECT_TRUE(Invisible(Ui().GaugeTimer));
    EXPECT_TRUE(Invisible(Ui().BoxGame));
    EXPECT_FALSE(Invisible(Ui().SpeedButton2));
    EXPECT_FALSE(Invisible(Ui().Label19));
    StartByKeys();
    EXPECT_TRUE(Invisible(Ui().SpeedButton2));
    EXPECT_TRUE(Invisible(Ui().SpeedButton3));
    EXPECT_FALSE(Invisible(Ui().LblScore));
    EXPECT_FALSE(Invisible(Ui().BoxGame));
}

TEST(MainSpeech, WhatHappenedBetweenTwoShownStatesIsSaidInOrder)
{
    const struct {
        const char* What;
        void (*Before)(TGameState&);
        void (*After)(TGameState&);
        QStringList Expected;
    } Cases[] = {
        {"a swap that makes a run",
         [](TGameState& S) { S.Phase = gpCheckSwap; },
         [](TGameState& S) { S.Phase = gpRemove; },
         {"swap stands"}},
        {"a swap swapped back",
         [](TGameState& S) { S.Phase = gpCheckSwap; },
         [](TGameState& S) { S.Phase = gpIdle; },
         {"no run, swap undone"}},
        {"a removal",
         [](TGameState&) {},
         [](TGameState& S) {
             S.Score = 30;
             S.Collected[2] = 3;
         },
         {"3 animals removed, 30 points"}},
        {"a chain step with its removal",
         [](TGameState&) {},
         [](TGameState& S) {
             S.Chain = 1;
             S.Score = 80;
             S.Collected[1] = 2;
             S.Collected[4] = 2;
         },
         {"chain 2", "4 animals removed, 80 points"}},
        // Raised with the next level set up.
        {"a cleared level",
         [](TGameState&) {},
         [](TGameState& S) {
             S.LevelCleared = true;
             S.Level = 2;
         },
         {"level 1 cleared"}},
        {"the last ten seconds",
         [](TGameState& S) { S.TimeLeft = 10300; },
         [](TGameState& S) { S.TimeLeft = 9700; },
         {"ten seconds left"}},
        {"within them", [](TGameState& S) { S.TimeLeft = 9700; }, [](TGameState& S) { S.TimeLeft = 9100; }, {}},
        {"a new level's clock",
         [](TGameState& S) { S.TimeLeft = 10300; },
         [](TGameState& S) {
             S.Level = 2;
             S.TimeLeft = 9000;
         },
         {}},
        {"the clock alone", [](TGameState& S) { S.TimeLeft = 30000; }, [](TGameState& S) { S.TimeLeft = 29400; }, {}},
        {"a cell selected",
         [](TGameState& S) { S.Cells[2][4] = 3; },
         [](TGameState& S) {
             S.Selected = {2, 4};
         },
         {"giraffe selected"}},
        {"another cell selected",
         [](TGameState& S) {
             S.Selected = {2, 4};
             S.Cells[5][1] = 1;
         },
         [](TGameState& S) {
             S.Selected = {5, 1};
         },
         {"monkey selected"}},
        {"the selection cleared by a press",
         [](TGameState& S) {
             S.Selected = {2, 4};
         },
         [](TGameState& S) { S.Selected = NoCell; },
         {"deselected"}},
        {"the selection cleared by a swap of alike animals, undone unseen",
         [](TGameState& S) {
             S.Selected = {2, 4};
             S.SwapDir = sdRight;
         },
         [](TGameState& S) {
             S.Selected = NoCell;
             S.SwapDir = sdNone;
         },
         {}},
        {"the selection cleared by an undone swap",
         [](TGameState& S) {
             S.Selected = {2, 4};
             S.Phase = gpSwapBack;
         },
         [](TGameState& S) {
             S.Selected = NoCell;
             S.Phase = gpIdle;
         },
         {"no run, swap undone"}},
    };
    for (const auto& Case : Cases) {
        TGameState Before;
        Before.Level = 1;
        Before.TimeLeft = 40000;
        Case.Before(Before);
        TGameState After = Before;
        Case.After(After);
        EXPECT_EQ(Announcements(Before, After), Case.Expected) << Case.What;
    }
    EXPECT_EQ(TimeUpAnnouncement(1400, 3), "time up, score 1400, rank 3");
    EXPECT_EQ(TimeUpAnnouncement(0, std::nullopt), "time up, score 0, not ranked");
}

TEST_F(MainFormKeys, TheBoardIsAGroupOfCellsNamedAsTheScreenShowsThemAndCoveredWhilePaused)
{
    Open();
    StartByKeys();
    QAccessibleInterface* Board = QAccessible::queryAccessibleInterface(Ui().BoxGame);
    ASSERT_NE(Board, nullptr);
    // Not a table, whose rows a screen reader reads whole on a vertical move.
    EXPECT_EQ(Board->role(), QAccessible::Grouping);
    ASSERT_NE(Board->tableInterface(), nullptr);
    QAccessibleInterface* Cell = Board->tableInterface()->cellAt(0, 0);
    ASSERT_NE(Cell, nullptr);
    const QString Shown = Cell->text(QAccessible::Name);
    // The engine's board changes; the screen shows it only at the next frame.
    const std::int32_t Kind = State().Cells[0][0];
    Form->Game().Cells[0][0] = Kind % KindCount + 1;
    EXPECT_EQ(Cell->text(QAccessible::Name), Shown);
    EXPECT_TRUE(Shown.startsWith(AnimalName(Kind) + QStringLiteral(", row 1, column 1"))) << Shown.toStdString();
    // The pause covers the animals, for a screen reader too.
    Clock.Open();
    Key(Qt::Key_P);
    ASSERT_TRUE(Form->Game().Suspended());
    EXPECT_EQ(Cell->text(QAccessible::Name), QStringLiteral("covered, row 1, column 1"));
    Key(Qt::Key_P);
    EXPECT_FALSE(Cell->text(QAccessible::Name).startsWith(QStringLiteral("covered")));
}

TEST_F(MainFormKeys, ClosingWhilePausedEndsPromptlyAndWritesTheRanking)
{
    Open();
    StartByKeys();
    Clock.Open();
    Key(Qt::Key_P);
    ASSERT_TRUE(Form->Game().Suspended());
    Close();
    EXPECT_TRUE(QFile::exists(RankPath()));
}

} // namespace
