// The main window's layout as the player sees it: every component in its
// place, with its caption, font and colours, loaded from the real layout.
#include <optional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFontInfo>
#include <QLocale>
#include <QPainter>

#include "mainwindow/MainUnit.h"
#include "mainwindow/RankView.h"
#include "mainwindow/Ranking.h"
#include "platform/widgets/FontStandIns.h"
#include "platform/widgets/TGauge.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TListView.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TShape.h"
#include "platform/widgets/TSpeedButton.h"

namespace {

// The horizontal half of a placement check. A label's width follows its text and the font in use,
// so Left and Right pin only the one edge that must stay put, while Box pins both the left edge
// and the width.
enum class TAnchor { Left, Right, Box };

// One row of the placement table. Y and Height are compared for every row, Width for Box rows
// alone, so the 0 in Left and Right rows is a filler that the test does not read.
struct TPlace {
    const char* Name;
    const char* Parent;
    TAnchor Anchor;
    int X; // left edge, or right edge (exclusive) for a right-aligned label
    int Y;
    int Width; // checked for fixed-size components only
    int Height;
};

// Positions relative to the parent; the window's own children sit inside
// its 10-pixel margin, which the table leaves out.
const TPlace Places[] = {
    {"Panel2", "MainForm", TAnchor::Box, 0, 0, 292, 41},
    {"Panel1", "MainForm", TAnchor::Box, 0, 41, 292, 303},
    {"Panel5", "MainForm", TAnchor::Box, 0, 344, 292, 41},
    {"Panel4", "Panel2", TAnchor::Box, 0, 0, 139, 41},
    {"Panel3", "Panel2", TAnchor::Box, 139, 0, 150, 41},
    {"Label1", "Panel4", TAnchor::Left, 3, -1, 0, 17},
    {"Label2", "Panel4", TAnchor::Left, 3, 12, 0, 17},
    {"LblHiScore", "Panel4", TAnchor::Right, 129, -1, 0, 17},
    {"LblScore", "Panel4", TAnchor::Right, 129, 12, 0, 17},
    {"Label9", "Panel4", TAnchor::Left, 3, 25, 0, 17},
    {"LblLevel", "Panel4", TAnchor::Right, 129, 25, 0, 17},
    {"Image1", "Panel3", TAnchor::Box, 4, 6, 111, 14},
    {"LblKind1", "Panel3", TAnchor::Right, 19, 20, 0, 17},
    {"LblKind4", "Panel3", TAnchor::Right, 67, 20, 0, 17},
    {"LblKind7", "Panel3", TAnchor::Right, 115, 20, 0, 17},
    {"LblNext", "Panel3", TAnchor::Right, 144, 17, 0, 20},
    {"Label6", "Panel3", TAnchor::Right, 126, 20, 0, 17},
    {"Label7", "Panel3", TAnchor::Left, 118, 4, 0, 17},
    {"BoxGame", "Panel1", TAnchor::Box, 5, 10, 283, 283},
    {"PnlTitle", "Panel1", TAnchor::Box, 54, 67, 185, 169},
    {"Shape1", "PnlTitle", TAnchor::Box, 0, 0, 185, 169},
    {"Image2", "PnlTitle", TAnchor::Box, 21, 61, 111, 14},
    {"Label4", "PnlTitle", TAnchor::Left, 19, 16, 0, 38},
    {"LblLevel2", "PnlTitle", TAnchor::Right, 166, 16, 0, 38},
    {"Label12", "PnlTitle", TAnchor::Left, 46, 86, 0, 17},
    {"ImgBonus2", "PnlTitle", TAnchor::Box, 104, 86, 32, 32},
    {"Label14", "PnlTitle", TAnchor::Left, 46, 102, 0, 17},
    {"LblNext2", "PnlTitle", TAnchor::Right, 163, 57, 0, 20},
    {"Label10", "PnlTitle", TAnchor::Right, 145, 60, 0, 17},
    {"SpeedButton3", "PnlTitle", TAnchor::Box, 16, 126, 153, 25},
    {"Shape2", "Panel5", TAnchor::Box, 252, 3, 41, 36},
    {"Label8", "Panel5", TAnchor::Left, 3, 3, 0, 16},
    {"LblHint", "Panel5", TAnchor::Left, 43, 19, 0, 16},
    {"GaugeTimer", "Panel5", TAnchor::Box, 40, 5, 209, 13},
    {"ImgBonus", "Panel5", TAnchor::Box, 256, 5, 32, 32},
    {"Label15", "Panel5", TAnchor::Box, 258, 24, 26, 13},
    {"Label16", "Panel5", TAnchor::Box, 259, 25, 26, 13},
    {"Label17", "Panel5", TAnchor::Box, 260, 23, 26, 13},
    {"Label18", "Panel5", TAnchor::Box, 260, 25, 26, 13},
    {"Label11", "Panel5", TAnchor::Left, 3, 19, 0, 16},
    {"Label5", "Panel5", TAnchor::Box, 259, 24, 26, 13},
    {"LstvRank", "PnlGameOver", TAnchor::Box, 0, 56, 292, 185},
    {"SpeedButton2", "PnlGameOver", TAnchor::Box, 64, 256, 161, 33},
    {"Image9", "PnlGameOver", TAnchor::Box, 10, 305, 32, 32},
    {"Image5", "PnlGameOver", TAnchor::Box, 50, 305, 32, 32},
    {"Image6", "PnlGameOver", TAnchor::Box, 250, 305, 32, 32},
    {"Label3", "PnlGameOver", TAnchor::Left, 8, 344, 0, 17},
    {"Label21", "PnlGameOver", TAnchor::Left, 8, 360, 0, 17},
    {"SpeedButton1", "PnlGameOver", TAnchor::Box, 208, 344, 73, 25},
};

// The expected look of one caption. A null Caption or an empty TextColour leaves out that one
// comparison; the font's size, weight and family are compared for every row.
struct TLook {
    const char* Name;
    const char* Caption;
    int FontHeight;
    bool Bold;
    std::optional<QRgb> TextColour;
};

constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr QRgb Lime = qRgb(0, 255, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Green = qRgb(0, 128, 0);

// Label19's run of blanks is part of its caption. The test of the title lions measures the same
// run, so both strings must change together.
const TLook Looks[] = {
    {"Label1", "HISCORE:", 13, false, Yellow},
    {"Label2", "SCORE:", 13, false, Lime},
    {"Label9", "CURRENT LEVEL:", 13, false, White},
    {"LblKind1", nullptr, 12, false, Black},
    {"LblNext", nullptr, 15, false, Black},
    {"Label6", "x", 12, false, Black},
    {"Label7", "NEXT", 12, false, Black},
    {"Label4", "LEVEL:", 32, true, Black},
    {"Label12", "BONUS", 13, false, Black},
    {"Label14", "ANIMAL", 13, false, Black},
    {"LblNext2", nullptr, 15, false, Black},
    {"Label10", "x", 12, false, Black},
    {"SpeedButton3", "CLICK TO START", 19, false, std::nullopt},
    {"Label8", "TIME:", 13, true, Black},
    {"LblHint", "CLICK RIGHT BTN TO SHOW HINT", 13, true, Black},
    {"Label11", "HINT:", 13, true, Black},
    {"Label15", "bonus", 9, true, White},
    {"Label5", "bonus", 9, true, Black},
    {"Label19", "BRAMB      LY", 40, true, Green},
    {"Label3", "Inspirated by MENAGERIX", 13, false, Black},
    {"SpeedButton2", "CLICK TO PLAY", 19, true, std::nullopt},
    {"SpeedButton1", "VERSION", 13, false, std::nullopt},
};

struct TColourCase {
    const char* Name;
    QRgb Colour;
};

// Each name must belong to a TPanel, because the test casts the found widget to that type without
// checking it.
const TColourCase PanelColours[] = {
    {"Panel1", qRgb(128, 128, 0)}, {"Panel2", qRgb(128, 128, 0)}, {"Panel4", qRgb(128, 128, 0)}, {"Panel3", Yellow},
    {"Panel5", qRgb(128, 128, 0)}, {"PnlTitle", White},           {"PnlGameOver", White},
};

// All tests of this fixture share one window, built once for the suite. What a test changes stays
// for the next ones, such as LblLevel's caption or the filled ranking list, so a test that hides
// something has to show it again.
class MainLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Form = new TMainForm;
        Form->show();
    }
    static void TearDownTestSuite() { delete Form; }

    // findChild searches all levels below the window but does not return the window itself, hence
    // the separate comparison. An unknown name gives a null pointer.
    static QWidget* Find(const char* Name)
    {
        if (Form->objectName() == Name)
            return Form;
        return Form->findChild<QWidget*>(Name);
    }

    static TMainForm* Form;
};

TMainForm* MainLayoutTest::Form = nullptr;

TEST_F(MainLayoutTest, EveryComponentSitsInItsPlace)
{
    for (const TPlace& Place : Places) {
        SCOPED_TRACE(Place.Name);
        QWidget* Widget = Find(Place.Name);
        ASSERT_NE(Widget, nullptr);
        // The parent is checked first because geometry() is relative to it: the numbers below mean
        // nothing under another parent.
        ASSERT_EQ(Widget->parentWidget()->objectName(), Place.Parent);
        // Panel1 really lies at 10, 51 in the window; shifting it by the margin gives the table's
        // 0, 41. Children of other parents are compared unshifted.
        const int Margin = QString(Place.Parent) == "MainForm" ? 10 : 0;
        const QRect Box = Widget->geometry().translated(-Margin, -Margin);
        EXPECT_EQ(Box.top(), Place.Y);
        EXPECT_EQ(Box.height(), Place.Height);
        switch (Place.Anchor) {
        case TAnchor::Left: EXPECT_EQ(Box.left(), Place.X); break;
        // QRect::right() is left plus width minus 1, so the exclusive edge is summed by hand: a
        // LblLevel 20 pixels wide must start at 109 to end at 129.
        case TAnchor::Right: EXPECT_EQ(Box.left() + Box.width(), Place.X); break;
        case TAnchor::Box:
            EXPECT_EQ(Box.left(), Place.X);
            EXPECT_EQ(Box.width(), Place.Width);
            break;
        }
    }
}

TEST_F(MainLayoutTest, CaptionsFontsAndColoursAreTheDesignedOnes)
{
    for (const TLook& Look : Looks) {
        SCOPED_TRACE(Look.Name);
        QWidget* Widget = Find(Look.Name);
        ASSERT_NE(Widget, nullptr);
        if (Look.Caption) {
            const auto* Label = qobject_cast<QLabel*>(Widget);
            const QString Caption = Label ? Label->text() : qobject_cast<QAbstractButton*>(Widget)->text();
            EXPECT_EQ(Caption, Look.Caption);
        }
        // pixelSize() is -1 for a font sized in points, so this also demands that the sizes are
        // set in pixels.
        EXPECT_EQ(Widget->font().pixelSize(), Look.FontHeight);
        EXPECT_EQ(Widget->font().bold(), Look.Bold);
        EXPECT_EQ(QFontInfo(Widget->font()).family(), QFontInfo(Form->font()).family());
        if (Look.TextColour) {
            EXPECT_EQ(Widget->palette().color(QPalette::WindowText).rgb(), *Look.TextColour);
        }
    }
    EXPECT_TRUE(Find("SpeedButton2")->font().underline());
    EXPECT_TRUE(Find("SpeedButton3")->font().underline());
    // QFont::family() is the family asked for, not the one found, so this holds without Century
    // Gothic being installed.
    EXPECT_EQ(Form->font().family(), "Century Gothic");
}

TEST_F(MainLayoutTest, PanelsHaveTheirColours)
{
    for (const TColourCase& Case : PanelColours) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(static_cast<TPanel*>(Find(Case.Name))->Color().rgb(), Case.Colour);
    }
    EXPECT_EQ(Form->palette().color(QPalette::Window).rgb(), qRgb(128, 128, 0));
}

TEST_F(MainLayoutTest, TheTitleLionsStandInTheGapOfTheCaption)
{
    const QWidget* Title = Find("Label19");
    const QWidget* First = Find("Image3");
    const QWidget* Second = Find("Image4");
    const QFontMetrics Metrics(Title->font());
    // The gap between the letters' ink, not their advances.
    const int GapLeft = Title->x() + Metrics.horizontalAdvance("BRAMB") - Metrics.rightBearing(u'B');
    // The advance over letters and blanks ends where the L's cell begins, and the left bearing
    // leads on to its ink. With the title at 10, an advance of 200 and a bearing of 3, the gap
    // ends at 213.
    const int GapRight = Title->x() + Metrics.horizontalAdvance("BRAMB      ") + Metrics.leftBearing(u'L');
    const int LeftRoom = First->x() - GapLeft;
    const int MiddleRoom = Second->x() - (First->x() + First->width());
    const int RightRoom = GapRight - (Second->x() + Second->width());
    EXPECT_GE(LeftRoom, 0);
    // A narrower stand-in font may leave a pixel less than two lions need:
    // their pictures' clear edges may then touch.
    EXPECT_GE(MiddleRoom, -2);
    // One pixel of difference is allowed because an odd remainder cannot be halved: rooms of 3 and
    // 4 pass, 3 and 5 fail.
    EXPECT_LE(std::abs(LeftRoom - RightRoom), 1) << LeftRoom << " px before the lions, " << RightRoom << " after";
    EXPECT_EQ(First->y(), 16);
    // Centred in the panel.
    EXPECT_LE(std::abs(Title->x() * 2 + Title->width() - 292), 1);
}

TEST_F(MainLayoutTest, LaterComponentsLieAboveEarlierOnes)
{
    // Qt paints siblings in the order of their parent's child list, so a higher index lies on top.
    // Both names must have the same parent, since both are looked up in the list of Upper's
    // parent.
    auto Above = [](const char* Upper, const char* Lower) {
        const QWidget* U = Find(Upper);
        const QObjectList& Siblings = U->parentWidget()->children();
        return Siblings.indexOf(U) > Siblings.indexOf(Find(Lower));
    };
    EXPECT_TRUE(Above("PnlGameOver", "Panel1"));
    EXPECT_TRUE(Above("PnlGameOver", "Panel5"));
    EXPECT_TRUE(Above("PnlTitle", "BoxGame"));
    EXPECT_TRUE(Above("Image3", "Label19"));
    EXPECT_TRUE(Above("Label5", "Label15"));
    EXPECT_TRUE(Above("ImgBonus", "Shape2"));
    EXPECT_TRUE(Above("LstvRank", "SpeedButton2"));
}

TEST_F(MainLayoutTest, TheGaugeKeepsItsProgressWithinRangeAndShowsThePercentage)
{
    auto* Gauge = static_cast<TGauge*>(Find("GaugeTimer"));
    Gauge->SetMaxValue(60000);
    Gauge->SetProgress(-500);
    EXPECT_EQ(Gauge->Progress(), 0);
    EXPECT_EQ(Gauge->PercentDone(), 0);
    // 59999 of 60000 is 99.998 percent, which has to be cut to 99 and not rounded, so that 100 is
    // kept for a full gauge.
    Gauge->SetProgress(59999);
    EXPECT_EQ(Gauge->PercentDone(), 99);
    Gauge->SetProgress(70000);
    EXPECT_EQ(Gauge->Progress(), 60000);
    EXPECT_EQ(Gauge->PercentDone(), 100);
}

TEST_F(MainLayoutTest, ARightAlignedLabelKeepsItsRightEdgeAsItsCaptionGrows)
{
    auto* Level = static_cast<TLabel*>(Find("LblLevel"));
    const int Right = Level->geometry().right();
    Level->SetCaption("1");
    const int NarrowWidth = Level->width();
    // No event loop runs between this call and the checks, so the label has to resize and move
    // within SetCaption itself. The width is checked as well, because a label that had not grown
    // at all would also keep its right edge.
    Level->SetCaption("123");
    EXPECT_EQ(Level->geometry().right(), Right);
    EXPECT_GT(Level->width(), NarrowWidth);
}

// Where a caption's text lies: a label's whole box, the centred text of a button.
QRect TextBox(const QWidget* Caption)
{
    const auto* Button = qobject_cast<const TSpeedButton*>(Caption);
    if (!Button)
        return Caption->geometry();
    // The overlap test needs the drawn text, not the button around it. For SpeedButton1, at 208
    // and 73 wide, a text of 41 pixels gives a box starting at 208 + (73 - 41) / 2 = 224.
    const int Width = Button->fontMetrics().horizontalAdvance(Button->text());
    return {Button->x() + (Button->width() - Width) / 2, Button->y(), Width, Button->height()};
}

// Two captions are on one line when their middles are closer than the
// smaller of their fonts: the layouts stack lines that close on purpose.
bool OnOneLine(const QWidget* A, const QWidget* B)
{
    // Label1 and Label2 overlap by 4 pixel rows, yet their middles are 13 apart and their fonts 13
    // high. As 13 is not less than 13, they count as two lines.
    const int Apart = std::abs(A->geometry().center().y() - B->geometry().center().y());
    return Apart < std::min(A->font().pixelSize(), B->font().pixelSize());
}

// Also run with only DejaVu and Liberation installed: whatever font stands
// in, no caption is cut by its own box or written over a neighbour's text.
TEST_F(MainLayoutTest, EveryCaptionIsWholeAndClearOfItsNeighbours)
{
    for (const TLabel* Label : Form->findChildren<TLabel*>()) {
        SCOPED_TRACE(Label->objectName().toStdString());
        EXPECT_LE(Label->fontMetrics().horizontalAdvance(Label->text()), Label->width());
    }
    for (const TSpeedButton* Button : Form->findChildren<TSpeedButton*>()) {
        SCOPED_TRACE(Button->objectName().toStdString());
        EXPECT_LE(Button->fontMetrics().horizontalAdvance(Button->text()), Button->width() - 2);
    }
    // Only the transparent "bonus" halo lies over a caption of its line.
    for (const QWidget* Parent : Form->findChildren<QWidget*>()) {
        // Only the direct children of one parent are gathered, because their geometry shares one
        // coordinate system and can be intersected as it stands.
        QList<const QWidget*> Captions;
        for (const QObject* Child : Parent->children())
            if (qobject_cast<const TLabel*>(Child) || qobject_cast<const TSpeedButton*>(Child))
                Captions << static_cast<const QWidget*>(Child);
        const auto Transparent = [](const QWidget* W) {
            const auto* Label = qobject_cast<const TLabel*>(W);
            return Label && Label->Transparent();
        };
        for (qsizetype I = 0; I < Captions.size(); ++I)
            for (qsizetype J = I + 1; J < Captions.size(); ++J) {
                const QWidget* A = Captions[I];
                const QWidget* B = Captions[J];
                if ((Transparent(A) && Transparent(B)) || !OnOneLine(A, B))
                    continue;
                const QRect Both = TextBox(A) & TextBox(B);
                EXPECT_TRUE(Both.isEmpty()) << A->objectName().toStdString() << " and " << B->objectName().toStdString()
                                            << " share " << Both.width() << " px";
            }
    }
}

TEST_F(MainLayoutTest, TheFallbackFontsAreNamedWithTheirPackages)
{
    const QStringList Notes = MissingFontNotes();
    // With FONTCONFIG_FILE unset or empty the machine's ordinary fonts are in use, and the test
    // expects no notes at all; otherwise the run with the reduced fonts is checked below.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE")) {
        EXPECT_TRUE(Notes.isEmpty()) << Notes.join(u'\n').toStdString();
        return;
    }
    // Only DejaVu and Liberation: the layouts' Century Gothic and the
    // Japanese face are missing, Arial and Tahoma have their stand-ins.
    const QString Text = Notes.join(u'\n');
    EXPECT_EQ(Notes.size(), 2) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("\"Century Gothic\"")) &&
                Text.contains(QStringLiteral("fonts-urw-base35")));
    EXPECT_TRUE(Text.contains(QStringLiteral("\"IPAGothic\"")) &&
                Text.contains(QStringLiteral("fonts-ipafont-gothic")));
}

// The predicate answers whether a family is installed, so the notes can be tested without a window
// and whatever fonts the machine has.
TEST(MissingFontNotes, OneLinePerFamilyMissingWithItsStandIn)
{
    const QStringList None = MissingFontNotes([](const QString&) { return false; });
    ASSERT_EQ(None.size(), 4);
    EXPECT_TRUE(None[0].contains(QStringLiteral("\"Century Gothic\" (stand-in \"URW Gothic\")")));
    EXPECT_TRUE(None[1].contains(QStringLiteral("fonts-liberation2")));
    EXPECT_TRUE(None[2].contains(QStringLiteral("\"Tahoma\"")) &&
                None[2].contains(QStringLiteral("fonts-dejavu-core")));
    // The family itself, or its stand-in alone, is enough.
    EXPECT_TRUE(MissingFontNotes([](const QString& F) { return F != QStringLiteral("URW Gothic"); }).isEmpty());
    EXPECT_EQ(MissingFontNotes([](const QString& F) { return F == QStringLiteral("URW Gothic"); }).size(), 3);
}

TEST_F(MainLayoutTest, TheCreditLineEndsBeforeTheVersionButton)
{
    // Label21's width depends on the font, so the placement table cannot tell where it ends.
    // right() is its last pixel, which may be 207 at most with the button at 208.
    EXPECT_LT(Find("Label21")->geometry().right(), Find("SpeedButton1")->x());
}

// A full ranking: the rank 10 shows both digits, and grid lines run on
// below the last entry down to the list's bottom.
TEST_F(MainLayoutTest, TheRankingListShowsRankTenWholeAndGridLinesToItsBottom)
{
    auto* List = static_cast<TListView*>(Find("LstvRank"));
    // The list reads its ranking whenever it paints, as long as the window
    // that the later tests render lives.
    static TRanking Ranking;
    for (int Minute = 0; Minute < 10; ++Minute)
        Ranking.AddScore(1000 - Minute, 1, QDateTime(QDate(2024, 1, 5), QTime(9, Minute)), QLocale::c());
    // The mark fills the whole icon. Red has a qGray of 87 and would count as ink below, so the
    // text area has to start to the right of the icon.
    QPixmap Mark(List->iconSize());
    Mark.fill(Qt::red);
    FillRankList(*List, Ranking, {QIcon(Mark), QIcon(Mark), QIcon(Mark)});
    const QImage Shot = List->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Areas are given in the window's pixels and counted in the device's.
    const qreal Ratio = Shot.devicePixelRatio();
    // Counts the dark pixels of an area. At ratio 2 an area 10 pixels wide is scanned over 20
    // device pixels.
    const auto Ink = [Ratio](const QImage& Image, QRect Area) {
        const QRect Device(Area.topLeft() * Ratio, Area.size() * Ratio);
        int Count = 0;
        for (int Y = Device.top(); Y <= Device.bottom(); ++Y)
            for (int X = Device.left(); X <= Device.right(); ++X)
                Count += qGray(Image.pixel(X, Y)) < 128;
        return Count;
    };
    const auto At = [&](int X, int Y) { return Shot.pixel(QPoint(X, Y) * Ratio); };
    // The text part of the tenth row's first cell, left of its grid line,
    // holds as much ink as " 10" drawn with room to spare.
    const QRect Cell = List->visualRect(List->model()->index(9, 0));
    // Steps over a margin, the icon and a second margin: with the cell at 0 and an icon 16 wide,
    // the text starts at 20.
    const int TextLeft = Cell.left() + 2 + List->iconSize().width() + 2;
    // The 1 taken off the column width and the cell height leaves out the grid lines at the right
    // and bottom edges. With a column of 60 and the text from 20, 39 pixels remain, 20 to 58, and
    // the line is at 59.
    const QRect TextArea(TextLeft, Cell.top(), List->columnWidth(0) - 1 - TextLeft, Cell.height() - 1);
    QImage Reference((QSizeF(200, TextArea.height()) * Ratio).toSize(), QImage::Format_RGB32);
    // The ratio must be set before painting, or at any ratio but 1 the reference digits would
    // differ in size from those in the shot and the ink counts could not match.
    Reference.setDevicePixelRatio(Ratio);
    Reference.fill(Qt::white);
    QPainter Painter(&Reference);
    Painter.setFont(List->font());
    Painter.setPen(Qt::black);
    Painter.drawText(QRect(0, 0, 200, TextArea.height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(" 10"));
    Painter.end();
    EXPECT_EQ(Ink(Shot, TextArea), Ink(Reference, QRect(0, 0, 200, TextArea.height())));
    const QRgb Grid = List->palette().color(QPalette::Mid).rgb();
    const int Pitch = List->RowHeight();
    ASSERT_GT(List->viewport()->height(), 10 * Pitch); // room for a line below the tenth row
    // Each row's line is its last pixel row: with a pitch of 17 they lie at 16, 33, 50 and so on,
    // past the tenth row to the bottom of the list.
    for (int Y = Pitch - 1; Y < List->viewport()->height(); Y += Pitch)
        EXPECT_EQ(At(200, Y), Grid) << "no row line at " << Y;
    // The lowest pixel of the first column's right edge lies below the last entry, so it shows the
    // column line running on where there is no cell.
    EXPECT_EQ(At(List->columnWidth(0) - 1, List->viewport()->height() - 1), Grid);
}

// Also run at scale factors 2 and 3: every widget paints all the device
// pixels it covers, the board included, so nothing of what lay below shows.
TEST_F(MainLayoutTest, EveryDevicePixelOfTheWindowIsPainted)
{
    const qreal Ratio = Form->devicePixelRatioF();
    EXPECT_EQ(Form->ComposedBoard().devicePixelRatio(), Ratio);
    // Magenta marks what no widget painted, so a widget drawing in exactly this colour would be
    // counted too.
    constexpr QRgb Unpainted = qRgb(255, 0, 255);
    const auto CheckScreen = [&](const char* Screen) {
        SCOPED_TRACE(Screen);
        QImage Shot((QSizeF(Form->size()) * Ratio).toSize(), QImage::Format_RGB32);
        Shot.setDevicePixelRatio(Ratio);
        Shot.fill(Unpainted);
        Form->render(&Shot);
        // The time gauge's painting is checked by its own tests.
        const QWidget* Gauge = Find("GaugeTimer");
        // The gauge sits in Panel5, so its corner is first mapped to the window and then scaled;
        // at ratio 2 its 209 by 13 pixels become 418 by 26. The area is excused only while the
        // gauge is visible.
        const QRect Skipped(Gauge->mapTo(Form, QPoint(0, 0)) * Ratio, Gauge->size() * Ratio);
        int Left = 0;
        for (int Y = 0; Y < Shot.height(); ++Y)
            for (int X = 0; X < Shot.width(); ++X)
                Left += Shot.pixel(X, Y) == Unpainted && !(Gauge->isVisibleTo(Form) && Skipped.contains(X, Y));
        EXPECT_EQ(Left, 0) << "device pixels left unpainted at ratio " << Ratio;
    };
    // PnlGameOver lies above the other panels, so it is hidden first to lay the title bare, and
    // then the title to lay the board bare.
    CheckScreen("game over");
    Find("PnlGameOver")->hide();
    CheckScreen("title");
    Find("PnlTitle")->hide();
    CheckScreen("playing");
    // Both panels are shown again because a test run after this one shares the window.
    Find("PnlTitle")->show();
    Find("PnlGameOver")->show();
}

} // namespace
