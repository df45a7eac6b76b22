// Where the main window opens: the placement on a work area, the places of
// several copies at once, and under a real window manager the frame's
// centre.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "mainwindow/WindowPlacement.h"

namespace {

// Each offset is half the room left: (1280 - 314) / 2 = 483 and (1024 - 431) / 2 = 296.5, cut to
// 296. Under the panel the height gives 30 + 563 / 2 = 311. A frame larger than the area starts at
// the area's edge instead of at a negative offset. In the last case 400 - 314 = 86 and 500 - 431 =
// 69 are the furthest places where the frame still fits.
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
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(PlacedFrameTopLeft(Case.WorkArea, Case.Frame, Case.Copy), Case.Expected) << Case.Name;
}

// Every test gets its own empty runtime directory, so copy numbers start at 0 whatever else runs
// in the session.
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

TEST_F(WindowPlacer, EachOpenWindowHoldsItsPlaceUntilItCloses)
{
    auto First = std::make_unique<QWidget>();
    auto Second = std::make_unique<QWidget>();
    // Nothing here deletes the placer; destroying its window is what gives the place back.
    EXPECT_EQ((new TWindowPlacer(*First))->Copy(), 0);
    EXPECT_EQ((new TWindowPlacer(*Second))->Copy(), 1);
    First.reset();
    QWidget Third;
    // The second window still holds 1, so the third takes the lowest free place, not the next
    // number.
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
    // The window can be exposed before it is framed; a frame size different from the window's own
    // shows that the title bar and borders are there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.frameGeometry().size() != Window.size(); }, FramingMs));
    const QRect Area = Window.screen()->availableGeometry();
    // The window manager carries out moves in its own time, so the position is waited for rather
    // than read once.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Window.frameGeometry().topLeft() == PlacedFrameTopLeft(Area, Window.frameGeometry().size(), 0);
    }));
    // Leaves a pixel of rounding on each axis.
    EXPECT_LE((Window.frameGeometry().center() - Area.center()).manhattanLength(), 2);
}

} // namespace
