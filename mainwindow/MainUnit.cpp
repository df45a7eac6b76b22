#include "mainwindow/MainUnit.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "boardview/BoardAccessible.h"
#include "boardview/SquareGrid.h"
#include "infowindow/Info.h"
#include "mainwindow/RankRecord.h"
#include "mainwindow/RankView.h"
#include "platform/widgets/AccessibleWidgets.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/LayoutFonts.h"
#include "platform/widgets/LayoutLook.h"
#include "platform/widgets/ProgramPath.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui_MainUnit.h"

TMainForm::TMainForm(QWidget* Parent) : QWidget(Parent), Ui(std::make_unique<Ui::MainForm>())
{
    SetUpLayout();
    FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::SetUpLayout()
{
    // Before any widget exists: an interface once made is kept for good.
    InstallAccessibleWidgets();
    Ui->setupUi(this);
    PinLayoutPalette(this);
    ApplyLayoutFontHeights(this);
    TLabel::FitAll(this);
    setFixedSize(size());
    setWindowIcon(Images.MainIcon);
    ShowPictures();
    PlaceTitleLetters();
    // Tab reaches the ranking after the buttons, a click never focuses it.
    Ui->LstvRank->setFocusPolicy(Qt::TabFocus);
    setTabOrder(Ui->SpeedButton2, Ui->SpeedButton1);
    setTabOrder(Ui->SpeedButton1, Ui->LstvRank);
    Ui->BoxGame->SetOnPaint([this](QPainter& DC) { BlitBoard(DC); });
    Ui->BoxGame->SetOnMouseUp([this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
        BoxGameMouseUp(Button, Shift, X, Y);
    });
    Ui->BoxGame->SetOnKeyDown([this](int Key, Qt::KeyboardModifiers) { return BoxGameKeyDown(Key); });
    connect(Ui->SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    connect(Ui->SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    connect(Ui->SpeedButton3, &QToolButton::clicked, this, &TMainForm::SpeedButton3Click);
    SetUpAccessibility();
}

void TMainForm::SetUpAccessibility()
{
    MakeBoardAccessible(*Ui->BoxGame,
                        {[this] { return Painter->ComposedBoard(); }, [this] { return Control->CursorCell(); },
                         [this](TCell Cell) { Control->Press(Qt::LeftButton, Cell); }});
    // The title bar keeps the form's own caption; a screen reader names
    // the window by the game.
    setAccessibleName(QStringLiteral("Brambooly"));
    Ui->LstvRank->setAccessibleName(QStringLiteral("ranking"));
    Ui->GaugeTimer->setAccessibleName(QStringLiteral("time"));
    // Last, so that it lies in front of every panel; it takes no room.
    Speech = std::make_unique<TMainSpeech>(*this);
}

void TMainForm::ShowPictures()
{
    Ui->Image1->SetPicture(Images.Strip);
    Ui->Image2->SetPicture(Images.Strip);
    // The game-over panel's row of animals, and the lions standing in for
    // the two letters O of the title.
    TImage* const Row[KindCount] = {Ui->Image9, Ui->Image5,  Ui->Image10, Ui->Image8,
                                    Ui->Image7, Ui->Image11, Ui->Image6};
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Row[Kind - 1]->SetPicture(Images.AnimalPicture(Kind));
    Ui->Image3->SetPicture(Images.AnimalPicture(7));
    Ui->Image4->SetPicture(Images.AnimalPicture(7));
}

void TMainForm::PlaceTitleLetters()
{
    // The title is centred in its panel; its six blanks leave room for two
    // letters O. The lions stand evenly spaced between the ink of the "B"
    // before the gap and of the "L" after it, which the letters' advances
    // alone would not centre.
    TLabel* Title = Ui->Label19;
    const QFontMetrics Metrics(Title->font());
    const int Left = (Ui->PnlGameOver->width() - Title->width()) / 2;
    Title->move(Left, Title->y());
    const QString Caption = Title->text();
    const qsizetype GapStart = Caption.indexOf(QLatin1Char(' '));
    const qsizetype GapEnd = Caption.lastIndexOf(QLatin1Char(' ')) + 1;
    const int InkBefore =
        Left + Metrics.horizontalAdvance(Caption.left(GapStart)) - Metrics.rightBearing(Caption[GapStart - 1]);
    const int InkAfter = Left + Metrics.horizontalAdvance(Caption.left(GapEnd)) + Metrics.leftBearing(Caption[GapEnd]);
    const int Room = InkAfter - InkBefore - Ui->Image3->width() - Ui->Image4->width();
    const int Space = Room / 3;
    // What the thirds leave over goes into the middle, so both ends match.
    Ui->Image3->move(InkBefore + Space, Ui->Image3->y());
    Ui->Image4->move(InkAfter - Space - Ui->Image4->width(), Ui->Image4->y());
}

void TMainForm::FormCreate()
{
    // The board is composed off screen and copied in one block. Allocated
    // once at the screen's size (never smaller than the board, as a small
    // screen at a large scale factor may be); only the board's corner is
    // ever touched. Composed at the screen's device pixel ratio, so that
    // banners and the selection frame are drawn sharp on a dense screen; the
    // pixel art is enlarged by whole factors as it is drawn.
    SetUpBoardGrid(Grid, Images.ListIcon.Width());
    const QSize Board(Grid.Width(), Grid.Height());
    const QSize Screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size().expandedTo(Board) : Board;
    const qreal Ratio = devicePixelRatioF();
    BackBuffer = QImage(Screen * Ratio, QImage::Format_RGB32);
    BackBuffer.setDevicePixelRatio(Ratio);
    Ui->BoxGame->resize(Board);
    Painter = std::make_unique<TBoardPainter>(Grid, Images.ListIcon, Images.ListIcon2);
    Painter->SetBannerFont(BannerFontFrom(font()));

    LoadRanking();

    GameThread = std::make_unique<TGameThread>();
    GameThread->SetRepaintTarget(this);
    Control = std::make_unique<TBoardControl>(*GameThread, *Ui, *Painter, *Speech,
                                              [this] { BoxGamePaint(GameThread->ReadState()); });
}

void TMainForm::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    if (Shown)
        return;
    Shown = true;
    FormShow();
}

void TMainForm::FormShow()
{
    (new TWindowPlacer(*this))->Place();
    Ui->PnlGameOver->move(Ui->Panel2->pos()); // the top-left corner inside the margin
    const TGameState State = GameThread->ReadState();
    ShowLevelTitle(State);
    ShowRanking();
    BoxGamePaint(State);
    FocusFrontPanel();
}

void TMainForm::RepaintMainForm()
{
    // While the window is being destroyed the engine may still finish a
    // sequence: nothing is shown any more and no score is entered.
    if (!Closing)
        FormPaint();
}

bool TMainForm::LooksDifferent(const TGameState& Last, const TGameState& State) const
{
    return !LooksAlike(Last, State);
}

std::uint32_t TMainForm::MsUntilItLooksDifferent(const TGameState& State) const { return MsUntilClockShows(State); }

void TMainForm::FormPaint()
{
    const TGameState State = GameThread->ReadState();
    BoxGamePaint(State);
    if (State.LevelCleared) {
        ShowLevelTitle(State);
        Ui->PnlTitle->show();
        FocusFrontPanel();
        Speech->SpeakLevelTitle(State);
    } else if (State.TimeUp) {
        AddScore(State);
        Ui->PnlGameOver->show();
        FocusFrontPanel();
        Speech->SpeakTimeUp(State, Scores.Ranking());
    }
}

void TMainForm::BoxGamePaint(const TGameState& State)
{
    // Qt copies the composed board to the screen at its next flush, only
    // where it changed: a frame in which only the figures changed leaves the
    // board's pixels alone, and a swap sends two cells, not the board.
    const TRect Changed = Painter->Paint(BackBuffer, State);
    if (!IsEmptyRect(Changed))
        Ui->BoxGame->update(ToQRect(Changed));
    RefreshStatus(State);
    Speech->SpeakChanges(*Ui->BoxGame, State);
}

void TMainForm::BlitBoard(QPainter& DC) const
{
    const QRectF Board(0, 0, Ui->BoxGame->width(), Ui->BoxGame->height());
    const qreal Ratio = BackBuffer.devicePixelRatio();
    // The source is given in the buffer's own pixels.
    DC.drawImage(Board, BackBuffer, QRectF(Board.topLeft() * Ratio, Board.size() * Ratio));
}

void TMainForm::RefreshStatus(const TGameState& State)
{
    RefreshFigures(State);
    Ui->GaugeTimer->SetMaxValue(State.TimeLimit);
    Ui->GaugeTimer->SetProgress(State.TimeLeft);
    Speech->NameTimeGauge(*Ui);
}

void TMainForm::RefreshFigures(const TGameState& State)
{
    // Most frames of a level only move the gauge: their figures are not
    // formatted again, which a frame that paints a few pixels would notice.
    const TShownFigures Figures{FiguresKeyOf(State), Scores.Ranking().TopScore()};
    if (ShownFigures == Figures)
        return;
    ShownFigures = Figures;
    Ui->LblNext->SetCaption(QString::number(State.Quota));
    Ui->LblLevel->SetCaption(QString::number(State.Level));
    const QString HiScore = ScoreText(Figures.TopScore);
    const QString Score = ScoreText(State.Score);
    Ui->LblHiScore->SetCaption(Score > HiScore ? Score : HiScore);
    Ui->LblScore->SetCaption(Score);
    TLabel* const Counters[KindCount] = {Ui->LblKind1, Ui->LblKind2, Ui->LblKind3, Ui->LblKind4,
                                         Ui->LblKind5, Ui->LblKind6, Ui->LblKind7};
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Counters[Kind - 1]->SetCaption(QString::number(State.Collected[Kind]));
    NameFigures(*Ui, State);
}

void TMainForm::ShowLevelTitle(const TGameState& State)
{
    Ui->LblNext2->SetCaption(QString::number(State.Quota));
    Ui->LblLevel2->SetCaption(QString::number(State.Level));
    const QImage& Bonus = Images.ListIcon.Image(State.BonusKind);
    Ui->ImgBonus->SetPicture(Bonus);
    Ui->ImgBonus2->SetPicture(Bonus);
    NameLevelTitle(*Ui, State);
}

void TMainForm::BoxGameMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    Control->MouseUp(Button, X, Y);
}

bool TMainForm::BoxGameKeyDown(int Key) { return Control->KeyDown(Key); }

void TMainForm::FocusFrontPanel()
{
    const bool GameOver = Ui->PnlGameOver->isVisible();
    const bool Title = !GameOver && Ui->PnlTitle->isVisible();
    Ui->SpeedButton1->setEnabled(GameOver);
    Ui->SpeedButton2->setEnabled(GameOver);
    Ui->SpeedButton3->setEnabled(Title);
    // The board takes keys only in a running level, not under a panel.
    Ui->BoxGame->setFocusPolicy(GameOver || Title ? Qt::NoFocus : Qt::StrongFocus);
    if (GameOver)
        Ui->SpeedButton2->setFocus();
    else if (Title)
        Ui->SpeedButton3->setFocus();
    else
        Ui->BoxGame->setFocus();
    ReportSightChanges(*this);
}

void TMainForm::SpeedButton1Click()
{
    // Clicked or pressed by key, the button keeps the focus, which the info
    // window gives back to it as it closes.
    Ui->SpeedButton1->setFocus();
    ShowInfoWindow();
}

void TMainForm::SpeedButton2Click()
{
    GameThread->NewGame();
    const TGameState State = GameThread->ReadState();
    Ui->PnlGameOver->hide();
    ShowLevelTitle(State);
    Ui->PnlTitle->show();
    FocusFrontPanel();
    Scores.BeginGame();
    // The board of the new game shows around the title panel.
    BoxGamePaint(State);
    Speech->SpeakLevelTitle(State);
}

void TMainForm::SpeedButton3Click()
{
    Ui->PnlTitle->hide();
    FocusFrontPanel();
    GameThread->Resume();
}

void TMainForm::FormDestroy()
{
    Closing = true;
    GameThread->Terminate();
    // Parked at its next turn, the engine holds still; a time-up sequence it
    // was in has run to its end by then, unless the player's pause holds it,
    // and a clock that ran out stays below 0 until the next game either way.
    GameThread->Suspend();
    const TGameState State = GameThread->ReadState();
    GameThread.reset();
    ShowErrors({Scores.Close(State.Score, State.Level, State.TimeLeft < 0, QDateTime::currentDateTime(), QLocale())});
}

void TMainForm::AddScore(const TGameState& State)
{
    const bool WriteNow = Scores.EnterGame(State.Score, State.Level, QDateTime::currentDateTime(), QLocale());
    ShowRanking();
    // Written after the engine's repaint, not inside it.
    if (WriteNow)
        QTimer::singleShot(0, this, [this] { SaveRanking(); });
}

void TMainForm::ShowRanking()
{
    QList<QIcon> Marks;
    for (int Index = 0; Index < Images.ImglStatus.Count(); ++Index)
        Marks.append(QIcon(Images.ImglStatus.Pixmap(Index, devicePixelRatioF())));
    FillRankList(*Ui->LstvRank, Scores.Ranking(), Marks);
}

void TMainForm::LoadRanking() { ShowErrors(Scores.Open(ExecutablePathBytes())); }

void TMainForm::SaveRanking() { ShowErrors({Scores.Save()}); }

void TMainForm::ShowErrors(const QStringList& Texts)
{
    for (const QString& Text : Texts)
        if (!Text.isEmpty())
            ShowErrorBox(Text, this);
}
