#include "MainUnit.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "AppServices.h"
#include "Info.h"
#include "LayoutFonts.h"
#include "RankFile.h"
#include "RankView.h"
#include "BoardInput.h"
#include "SquareGrid.h"
#include "TLabel.h"

namespace {

QString NineDigits(std::int32_t Value) { return QString::asprintf("%9.9d", Value); }

} // namespace

TMainForm::TMainForm(QWidget* Parent) : QWidget(Parent)
{
    SetUpLayout();
    FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::SetUpLayout()
{
    Ui.setupUi(this);
    ApplyLayoutFontHeights(this);
    TLabel::FitAll(this);
    setFixedSize(size());
    setWindowIcon(Images.MainIcon);
    ShowPictures();
    PlaceTitleLetters();
    SetRankColumnWidths();
    Ui.BoxGame->SetOnPaint([this](QPainter& P) { BlitBoard(P); });
    Ui.BoxGame->SetOnMouseUp([this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
        BoxGameMouseUp(Button, Shift, X, Y);
    });
    connect(Ui.SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    connect(Ui.SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    connect(Ui.SpeedButton3, &QToolButton::clicked, this, &TMainForm::SpeedButton3Click);
}

void TMainForm::ShowPictures()
{
    Ui.Image1->SetPicture(Images.Strip);
    Ui.Image2->SetPicture(Images.Strip);
    // The game-over panel's row of animals, and the lions standing in for
    // the two letters O of the title.
    TImage* const Row[KindCount] = {Ui.Image9, Ui.Image5, Ui.Image10, Ui.Image8, Ui.Image7, Ui.Image11, Ui.Image6};
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Row[Kind - 1]->SetPicture(Images.AnimalPicture(Kind));
    Ui.Image3->SetPicture(Images.AnimalPicture(7));
    Ui.Image4->SetPicture(Images.AnimalPicture(7));
}

void TMainForm::SetRankColumnWidths()
{
    // Designer keeps no per-column widths for a tree widget: the layout
    // gives them as a list in the "columnWidths" property.
    const QStringList Widths = Ui.LstvRank->property("columnWidths").toString().split(QLatin1Char(','));
    for (int Column = 0; Column < Widths.size(); ++Column)
        Ui.LstvRank->setColumnWidth(Column, Widths[Column].toInt());
}

void TMainForm::PlaceTitleLetters()
{
    // The title is centred in its panel; its six blanks leave room for two
    // letters O, each a lion standing in the middle of its half of the gap.
    TLabel* Title = Ui.Label19;
    const QFontMetrics Metrics(Title->font());
    const int Left = (Ui.PnlGameOver->width() - Title->width()) / 2;
    Title->move(Left, Title->y());
    const QString Caption = Title->text();
    const int GapStart = Caption.indexOf(QLatin1Char(' '));
    const int GapEnd = Caption.lastIndexOf(QLatin1Char(' ')) + 1;
    const int GapLeft = Left + Metrics.horizontalAdvance(Caption.left(GapStart));
    const int GapWidth = Metrics.horizontalAdvance(Caption.mid(GapStart, GapEnd - GapStart));
    const int Half = GapWidth / 2;
    Ui.Image3->move(GapLeft + (Half - Ui.Image3->width()) / 2, Ui.Image3->y());
    Ui.Image4->move(GapLeft + Half + (Half - Ui.Image4->width()) / 2, Ui.Image4->y());
}

void TMainForm::FormCreate()
{
    // The board is composed off screen and copied in one block. Allocated
    // once at the screen's size; only the board's corner is ever touched.
    const QSize Screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(Grid.Width(), Grid.Height());
    BackBuffer = QImage(Screen, QImage::Format_RGB32);
    SetUpBoardGrid(Grid, Images.ListIcon.Width());
    Ui.BoxGame->resize(Grid.Width(), Grid.Height());
    Painter = std::make_unique<TBoardPainter>(Grid, Images.ListIcon, Images.ListIcon2);
    Painter->SetBannerFont(BannerFontFrom(font()));

    LoadRanking();

    GameThread = std::make_unique<TGameThread>();
    GameThread->SetRepaintTarget(this);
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
    if (QScreen* Screen = screen())
        move(Screen->availableGeometry().center() - rect().center());
    Ui.PnlGameOver->move(Ui.Panel2->pos()); // the top-left corner inside the margin
    const TGameState State = GameThread->ReadState();
    ShowLevelTitle(State);
    AddScore(State);
    BoxGamePaint(State);
}

void TMainForm::RepaintMainForm()
{
    // While the window is being destroyed the engine may still finish a
    // sequence: nothing is shown any more and no score is entered.
    if (!Closing)
        FormPaint();
}

void TMainForm::FormPaint()
{
    const TGameState State = GameThread->ReadState();
    BoxGamePaint(State);
    if (State.LevelCleared) {
        ShowLevelTitle(State);
        Ui.PnlTitle->show();
    } else if (State.TimeUp) {
        AddScore(State);
        Ui.PnlGameOver->show();
    }
}

void TMainForm::BoxGamePaint(const TGameState& State)
{
    // Qt copies the composed board to the screen at its next flush; a frame
    // in which only the figures changed leaves the board's pixels alone.
    if (Painter->Paint(BackBuffer, State))
        Ui.BoxGame->update();
    RefreshStatus(State);
}

void TMainForm::BlitBoard(QPainter& P) const
{
    const QRect Board(0, 0, Ui.BoxGame->width(), Ui.BoxGame->height());
    P.drawImage(Board, BackBuffer, Board);
}

void TMainForm::RefreshStatus(const TGameState& State)
{
    Ui.LblNext->SetCaption(QString::number(State.Quota));
    Ui.LblLevel->SetCaption(QString::number(State.Level));
    const QString HiScore = NineDigits(Ranking.TopScore());
    const QString Score = NineDigits(State.Score);
    // Nine digits each: the greater text is the greater score.
    Ui.LblHiScore->SetCaption(Score > HiScore ? Score : HiScore);
    Ui.LblScore->SetCaption(Score);
    Ui.GaugeTimer->SetMaxValue(State.TimeLimit);
    Ui.GaugeTimer->SetProgress(State.TimeLeft);
    TLabel* const Counters[KindCount] = {Ui.LblKind1, Ui.LblKind2, Ui.LblKind3, Ui.LblKind4,
                                         Ui.LblKind5, Ui.LblKind6, Ui.LblKind7};
    for (int Kind = 1; Kind <= KindCount; ++Kind)
        Counters[Kind - 1]->SetCaption(QString::number(State.Collected[Kind]));
}

void TMainForm::ShowLevelTitle(const TGameState& State)
{
    Ui.LblNext2->SetCaption(QString::number(State.Quota));
    Ui.LblLevel2->SetCaption(QString::number(State.Level));
    const QImage& Bonus = Images.ListIcon.Image(State.BonusKind);
    Ui.ImgBonus->SetPicture(Bonus);
    Ui.ImgBonus2->SetPicture(Bonus);
}

void TMainForm::BoxGameMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    if (GameThread->Suspended())
        return;
    if (Button == Qt::LeftButton) {
        GameThread->SelectCell(CellAtPoint(Grid, X, Y));
    } else if (Button == Qt::RightButton) {
        TCell Cell;
        std::uint8_t Dir;
        // Without a move there is nothing to show: the hint stays as it was.
        if (!GameThread->FindHint(Cell, Dir))
            Ui.LblHint->SetCaption(QString::asprintf("MOVE (%d,%d) %s", Cell.Row + 1, Cell.Col + 1, DirNames[Dir]));
    }
}

void TMainForm::SpeedButton1Click() { ShowInfoWindow(); }

void TMainForm::SpeedButton2Click()
{
    GameThread->NewGame();
    const TGameState State = GameThread->ReadState();
    Ui.PnlGameOver->hide();
    ShowLevelTitle(State);
    Ui.PnlTitle->show();
    Ranking.SaveRankPositions();
    // The board of the new game shows around the title panel.
    BoxGamePaint(State);
}

void TMainForm::SpeedButton3Click()
{
    Ui.PnlTitle->hide();
    GameThread->Resume();
}

void TMainForm::FormDestroy()
{
    Closing = true;
    GameThread->Terminate();
    GameThread.reset();
    SaveRanking();
}

void TMainForm::AddScore(const TGameState& State)
{
    Ranking.AddScore(State.Score, State.Level, QDateTime::currentDateTime(), QLocale());
    ShowRanking();
    // Written at once as well as at exit, so that no crash or power cut can
    // take a finished game's score; after the engine's repaint, not inside it.
    if (State.Score > 0)
        QTimer::singleShot(0, this, [this] { SaveRanking(); });
}

void TMainForm::ShowRanking()
{
    QList<QIcon> Marks;
    for (int Index = 0; Index < Images.ImglStatus.Count(); ++Index)
        Marks.append(QIcon(Images.ImglStatus.Pixmap(Index, devicePixelRatioF())));
    FillRankList(*Ui.LstvRank, Ranking, Marks);
}

void TMainForm::LoadRanking()
{
    RankFileName = ChooseRankFileName(ExecutablePath());
    const QString Error = Ranking.Load(RankFileName);
    if (!Error.isEmpty())
        ShowErrorBox(Error, this);
}

void TMainForm::SaveRanking()
{
    const QString Error = Ranking.Save(RankFileName);
    if (!Error.isEmpty())
        ShowErrorBox(Error);
}
