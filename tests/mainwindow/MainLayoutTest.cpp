// The main window's layout as the player sees it: every component in its
// place, with its caption, font and colours, loaded from the real layout.
#include <optional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>

#include "AppServices.h"
#include "MainUnit.h"
#include "TGauge.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TShape.h"
#include "TSpeedButton.h"

namespace {

enum class TAnchor { Left, Right, Box };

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

const TColourCase PanelColours[] = {
    {"Panel1", qRgb(128, 128, 0)}, {"Panel2", qRgb(128, 128, 0)}, {"Panel4", qRgb(128, 128, 0)},
    {"Panel3", Yellow},            {"Panel5", qRgb(128, 128, 0)}, {"PnlTitle", White},
    {"PnlGameOver", White},
};

class MainLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Form = new TMainForm; Form->show(); }
    static void TearDownTestSuite() { delete Form; }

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
        ASSERT_EQ(Widget->parentWidget()->objectName(), Place.Parent);
        const int Margin = QString(Place.Parent) == "MainForm" ? 10 : 0;
        const QRect Box = Widget->geometry().translated(-Margin, -Margin);
        EXPECT_EQ(Box.top(), Place.Y);
        EXPECT_EQ(Box.height(), Place.Height);
        switch (Place.Anchor) {
        case TAnchor::Left: EXPECT_EQ(Box.left(), Place.X); break;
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
        EXPECT_EQ(Widget->font().pixelSize(), Look.FontHeight);
        EXPECT_EQ(Widget->font().bold(), Look.Bold);
        EXPECT_EQ(QFontInfo(Widget->font()).family(), QFontInfo(Form->font()).family());
        if (Look.TextColour) {
            EXPECT_EQ(Widget->palette().color(QPalette::WindowText).rgb(), *Look.TextColour);
        }
    }
    EXPECT_TRUE(Find("SpeedButton2")->font().underline());
    EXPECT_TRUE(Find("SpeedButton3")->font().underline());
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
    const int GapLeft = Title->x() + Metrics.horizontalAdvance("BRAMB");
    const int GapRight = Title->x() + Metrics.horizontalAdvance("BRAMB      ");
    EXPECT_GE(First->x(), GapLeft - 2);
    EXPECT_LE(Second->x() + Second->width(), GapRight + 2);
    EXPECT_LT(First->x() + First->width(), Second->x() + 1);
    EXPECT_EQ(First->y(), 16);
    // Centred in the panel.
    EXPECT_LE(std::abs(Title->x() * 2 + Title->width() - 292), 1);
}

TEST_F(MainLayoutTest, LaterComponentsLieAboveEarlierOnes)
{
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
    Level->SetCaption("123");
    EXPECT_EQ(Level->geometry().right(), Right);
    EXPECT_GT(Level->width(), NarrowWidth);
}

} // namespace
