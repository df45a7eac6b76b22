// The time gauge by its device pixels, at the scale factor the run sets
// (QT_SCALE_FACTOR 1, 2 and 3): it paints every pixel it claims, and a repaint
// of only the area it reports changed lands the same pixels as a full paint.
#include <gtest/gtest.h>

#include <string>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "platform/widgets/TGauge.h"
#include "tests/support/ImageDiff.h"

namespace {

const QColor Unpainted(255, 0, 255);

class GaugePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFont Font(QStringLiteral("Century Gothic"));
        Font.setPixelSize(13);
        Gauge.setFont(Font);
        Gauge.resize(209, 13);
        Gauge.SetMaxValue(60000);
    }

    qreal Ratio() const { return Gauge.devicePixelRatioF(); }

    QImage Blank() const
    {
        QImage Image(Gauge.size() * Ratio(), QImage::Format_RGB32);
        Image.setDevicePixelRatio(Ratio());
        Image.fill(Unpainted);
        return Image;
    }

    void PaintInto(QImage& Image, const QRegion& Area)
    {
        // render() puts the area's top-left corner at the offset it is given.
        Gauge.render(&Image, Area.boundingRect().topLeft(), Area, QWidget::RenderFlags());
    }

    QImage Painted(int Progress)
    {
        Gauge.SetProgress(Progress);
        QImage Image = Blank();
        PaintInto(Image, QRegion(Gauge.rect()));
        return Image;
    }

    // How many logical columns of the inside the bar covers at Progress, read
    // back from the inside's top row of a gauge like this one whose small
    // text stays clear of that row.
    int BarColumns(int Progress)
    {
        TGauge Plain;
        QFont Small = Gauge.font();
        Small.setPixelSize(5);
        Plain.setFont(Small);
        Plain.resize(Gauge.size());
        Plain.SetMaxValue(60000);
        Plain.SetProgress(Progress);
        QImage Image = Blank();
        Plain.render(&Image, QPoint(), QRegion(Plain.rect()), QWidget::RenderFlags());
        const int Step = static_cast<int>(Ratio());
        int Columns = 0;
        while (Columns < Gauge.width() - 2 && Image.pixelColor((1 + Columns) * Step, Step) == QColor(Qt::black))
            ++Columns;
        return Columns;
    }

    // Every percentage's pixels are the ones drawing its text straight onto
    // the gauge, white over the bar and black over the rest, would give.
    void ExpectTextsAsIfDrawnOnTheGauge(const char* When)
    {
        for (int Percent = 0; Percent <= 100; ++Percent) {
            const QImage Shown = Painted(600 * Percent);
            QImage Expected = Blank();
            QPainter Painter(&Expected);
            const QRect Whole = Gauge.rect();
            const QRect Inside = Whole.adjusted(1, 1, -1, -1);
            const QRect Bar(Inside.left(), Inside.top(), BarColumns(600 * Percent), Inside.height());
            const QRect Rest(Bar.right() + 1, Inside.top(), Inside.width() - Bar.width(), Inside.height());
            Painter.fillRect(Whole, Qt::black);
            Painter.fillRect(Rest, Qt::white);
            Painter.setFont(Gauge.font());
            const QString Text = QString::number(Percent) + QLatin1Char('%');
            for (const auto& [Part, Ink] : {std::pair(Bar, Qt::white), std::pair(Rest, Qt::black)}) {
                Painter.setClipRect(Part);
                Painter.setPen(Ink);
                Painter.drawText(Inside, Qt::AlignCenter, Text);
            }
            Painter.end();
            EXPECT_EQ(FirstDifference(Shown, Expected), "same") << Percent << "%, " << When;
        }
    }

    TGauge Gauge;
};

} // namespace

TEST_F(GaugePixels, PaintsEveryDevicePixelWithTheFrameAllRound)
{
    ASSERT_EQ(Ratio(), qEnvironmentVariableIntValue("QT_SCALE_FACTOR") > 0
                           ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR")
                           : 1);
    for (const int Progress : {0, 1, 30000, 59999, 60000}) {
        const QImage Image = Painted(Progress);
        const int Width = Image.width();
        const int Height = Image.height();
        const int Frame = static_cast<int>(Ratio()); // one logical pixel
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X) {
                const std::string Pixel = Image.pixelColor(X, Y).name().toStdString();
                ASSERT_NE(Pixel, Unpainted.name().toStdString())
                    << "progress " << Progress << ": device pixel " << X << "," << Y;
                const bool OnFrame = X < Frame || Y < Frame || X >= Width - Frame || Y >= Height - Frame;
                if (OnFrame) {
                    ASSERT_EQ(Pixel, "#000000") << "progress " << Progress << ": frame at " << X << "," << Y;
                }
            }
    }
}

TEST_F(GaugePixels, BarGrowsWithTheProgressAcrossTheInside)
{
    const int Inside = Gauge.width() - 2;
    int Last = -1;
    for (int Percent = 0; Percent <= 100; ++Percent) {
        const int Bar = BarColumns(600 * Percent);
        ASSERT_GE(Bar, Last) << Percent << "%: the bar never shrinks as the progress grows";
        EXPECT_LE(Bar - Last, Percent == 0 ? 1 : Inside / 100 + 1) << Percent << "%: nor jumps";
        Last = Bar;
    }
    EXPECT_EQ(BarColumns(0), 0) << "no bar at no progress";
    EXPECT_EQ(BarColumns(60000), Inside) << "the whole inside at the end";
    EXPECT_NEAR(BarColumns(30000), Inside / 2, 1) << "half of it half way";
    EXPECT_EQ(BarColumns(599), 0) << "a percentage not reached shows no bar";
}

TEST_F(GaugePixels, RepaintingTheChangedAreaLandsTheSamePixelsAsAFullPaint)
{
    const std::pair<int, int> Steps[] = {
        {60000, 59999}, {30000, 29400}, {59999, 0}, {0, 60000}, {34800, 35400}, {6000, 5999}, {600, 599},
    };
    for (const auto& [From, To] : Steps) {
        QImage Image = Painted(From);
        const int Before = Gauge.PercentDone();
        Gauge.SetProgress(To);
        const QRegion Changed = Gauge.ChangedArea(Before, Gauge.PercentDone());
        PaintInto(Image, Changed);
        EXPECT_EQ(FirstDifference(Image, Painted(To)), "same") << From << " -> " << To;
    }
}

TEST_F(GaugePixels, OneStepRepaintsOnlyTheBarsEndAndTheText)
{
    Gauge.SetProgress(60000);
    const QRegion Changed = Gauge.ChangedArea(100, 99);
    const QRect Bounds = Changed.boundingRect();
    EXPECT_GT(Bounds.left(), 1) << "the start of the bar stays as it is";
    int Area = 0;
    for (const QRect& Part : Changed)
        Area += Part.width() * Part.height();
    EXPECT_LT(Area * 4, Gauge.width() * Gauge.height()) << "a strip and the text, not the gauge";
    EXPECT_TRUE(Changed.contains(QPoint(206, 6))) << "the column the bar gave up";
}

// The texts are rendered ahead and copied in: each one alone where the
// window needs it before it is shown, here.
TEST_F(GaugePixels, TextLooksAsIfDrawnOnTheGaugeItself) { ExpectTextsAsIfDrawnOnTheGauge("rendered when needed"); }

// Once the gauge is on the screen, all at once.
TEST_F(GaugePixels, TextsRenderedTogetherOnceShownLookTheSame)
{
    Gauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Gauge));
    Gauge.repaint();
    QCoreApplication::processEvents();
    ExpectTextsAsIfDrawnOnTheGauge("all rendered once shown");
    QFont Smaller = Gauge.font();
    Smaller.setPixelSize(11);
    Gauge.setFont(Smaller);
    Gauge.repaint();
    QCoreApplication::processEvents();
    ExpectTextsAsIfDrawnOnTheGauge("all rendered again in a new font");
}
