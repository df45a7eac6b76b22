// Where the program's windows open: the placement on a work area at every
// scale, the places of several copies at once on one display, and under a
// real window manager the frame's centre.
#include <cmath>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "platform/widgets/WindowPlacement.h"

namespace {

TEST(PlacedFrameTopLeft, CentredKeptOnTheWorkAreaAndStepped)
{
    struct TCase {
        const char* Name;
        QRect WorkArea;
        QSize Frame;
        int Copy;
        QPoint Expected;
    };
    const TCase Cases[] = {
        {"centred, odd room rounded toward the start", {0, 0, 1280, 1024}, {314, 431}, 0, {483, 296}},
        {"a panel above the work area", {0, 30, 1280, 994}, {314, 431}, 0, {483, 311}},
        {"taller than the screen: the title bar stays on it", {0, 0, 1280, 1024}, {938, 1240}, 0, {171, 0}},
        {"wider too: the left edge stays on it", {40, 0, 800, 600}, {938, 1240}, 0, {40, 0}},
        {"a second copy a step down and right", {0, 0, 1280, 1024}, {314, 431}, 1, {483 + CopyStep, 296 + CopyStep}},
        {"copies stop at the work area's far edges", {0, 0, 400, 500}, {314, 431}, 5, {86, 69}},
        {"a panel at the left", {48, 0, 952, 800}, {357, 423}, 0, {345, 188}},
        {"a work area off the origin", {100, 50, 600, 500}, {357, 423}, 0, {221, 88}},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(PlacedFrameTopLeft(Case.WorkArea, Case.Frame, Case.Copy), Case.Expected) << Case.Name;
}

// At every scale, on screens whose device size the scale does not divide:
// Qt gives the work area in logical pixels rounded from the device ones, and
// the frame must end on the screen's last device pixel or before it, while
// staying centred where it fits.
TEST(PlacedFrameTopLeft, NeverPastTheScreensDevicePixelsAtAnyScale)
{
    const qreal Ratios[] = {1, 1.25, 1.5, 2, 3};
    const QSize Screens[] = {{1280, 1024}, {1366, 768}, {1920, 1080}, {1281, 1023}};
    const QSize Frames[] = {{314, 431}, {312, 405}, {200, 150}};
    for (const qreal Ratio : Ratios)
        for (const QSize& Device : Screens)
            for (const QSize& Frame : Frames)
                for (int Copy = 0; Copy <= 12; ++Copy) {
                    SCOPED_TRACE(testing::Message()
                                 << "scale " << Ratio << ", screen " << Device.width() << "x" << Device.height()
                                 << ", frame " << Frame.width() << "x" << Frame.height() << ", copy " << Copy);
                    const QRect Area(QPoint(0, 0), Device / Ratio);
                    const QPoint At = PlacedFrameTopLeft(Area, Frame, Copy, Ratio);
                    const bool FitsAcross = Frame.width() * Ratio <= Device.width();
                    const bool FitsDown = Frame.height() * Ratio <= Device.height();
                    EXPECT_GE(At.x(), 0);
                    EXPECT_GE(At.y(), 0);
                    if (FitsAcross) {
                        EXPECT_LE((At.x() + Frame.width()) * Ratio, Device.width());
                    }
                    if (FitsDown) {
                        EXPECT_LE((At.y() + Frame.height()) * Ratio, Device.height());
                    }
                    if (Copy == 0 && FitsAcross && FitsDown) {
                        EXPECT_LE(std::abs(At.x() - (Area.width() - Frame.width()) / 2), 1);
                        EXPECT_LE(std::abs(At.y() - (Area.height() - Frame.height()) / 2), 1);
                    }
                }
}

class WindowPlacer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Runtime.isValid());
        Saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", Runtime.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", Saved); }

    QTemporaryDir Runtime;
    QByteArray Saved;
};

// A copy's place is held on its own display only: a copy on another display,
// or one that kept its place for every display alike, leaves the first place free.
TEST_F(WindowPlacer, PlacesAreHeldPerDisplay)
{
    const auto LockPath = [this](const QString& Display) {
        return QDir(Runtime.path())
            .filePath(QStringLiteral("%1-%2window-0.lock").arg(QCoreApplication::applicationName(), Display));
    };
    QLockFile OtherDisplay(LockPath(QStringLiteral("xcb-:99-")));
    QLockFile EveryDisplay(LockPath(QString()));
    ASSERT_TRUE(OtherDisplay.tryLock(0));
    ASSERT_TRUE(EveryDisplay.tryLock(0));
    QWidget First;
    EXPECT_EQ((new TWindowPlacer(First))->Copy(), 0);
    QLockFile ThisDisplay(LockPath(DisplayName() + u'-'));
    EXPECT_FALSE(ThisDisplay.tryLock(0)) << "the first copy holds its place";
    // A dialog takes no copy's place.
    QWidget Dialog;
    EXPECT_EQ((new TWindowPlacer(Dialog, TWindowPlacer::wpCentred))->Copy(), 0);
    QWidget Second;
    EXPECT_EQ((new TWindowPlacer(Second))->Copy(), 1);
}

// A window that takes another size before it is on screen (it fits its
// contents as it is shown) is centred at the size it is shown at.
TEST_F(WindowPlacer, AWindowResizedBeforeItShowsIsCentredAtItsNewSize)
{
    QWidget Window;
    Window.resize(400, 300);
    (new TWindowPlacer(Window, TWindowPlacer::wpCentred))->Place();
    Window.setFixedSize(200, 120);
    Window.show();
    const QScreen* Screen = Window.screen();
    EXPECT_EQ(
        Window.frameGeometry().topLeft(),
        PlacedFrameTopLeft(Screen->availableGeometry(), Window.frameGeometry().size(), 0, Screen->devicePixelRatio()));
}

TEST_F(WindowPlacer, EachOpenWindowHoldsItsPlaceUntilItCloses)
{
    auto First = std::make_unique<QWidget>();
    auto Second = std::make_unique<QWidget>();
    EXPECT_EQ((new TWindowPlacer(*First))->Copy(), 0);
    EXPECT_EQ((new TWindowPlacer(*Second))->Copy(), 1);
    First.reset();
    QWidget Third;
    EXPECT_EQ((new TWindowPlacer(Third))->Copy(), 0);
}

// Under a window manager the frame, title bar included, is what is centred.
TEST_F(WindowPlacer, TheFrameIsCentredOnceTheWindowManagerFramedIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("WITH_WINDOW_MANAGER"))
        GTEST_SKIP() << "needs X11 with a window manager (WITH_WINDOW_MANAGER=1)";
    QWidget Window;
    Window.setFixedSize(312, 405);
    auto* Placer = new TWindowPlacer(Window);
    Window.show();
    Placer->Place();
    // A window manager on a loaded machine may take seconds to frame it.
    constexpr int FramingMs = 30000;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, FramingMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.frameGeometry().size() != Window.size(); }, FramingMs));
    const QRect Area = Window.screen()->availableGeometry();
    const qreal Ratio = Window.screen()->devicePixelRatio();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Window.frameGeometry().topLeft() == PlacedFrameTopLeft(Area, Window.frameGeometry().size(), 0, Ratio);
    }));
    EXPECT_LE((Window.frameGeometry().center() - Area.center()).manhattanLength(), 2);
    EXPECT_TRUE(Area.contains(Window.frameGeometry())) << "the whole frame on the work area";
}

} // namespace
