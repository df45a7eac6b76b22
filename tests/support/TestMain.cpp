// The one main of the tests that need an application object: the layout
// fonts' stand-ins, on Qt's offscreen platform unless the run names another
// (the Xvfb runs ask for xcb). Listing the tests needs no application, and
// so no display. Built once per set of options (tests/support/CMakeLists.txt):
//   BRAMBOOLY_TEST_DESKTOP_SANDBOX  a private home, a fixed locale and the
//                                   desktop's addresses caught (DesktopSandbox.h)
//   BRAMBOOLY_TEST_WATCHDOG_SECONDS a run still going after so many seconds
//                                   ends, as when a modal window fails to close
#include <gtest/gtest.h>

#include <QApplication>
#include <unistd.h>

#include "platform/widgets/FontStandIns.h"
#ifdef BRAMBOOLY_TEST_DESKTOP_SANDBOX
#include "tests/support/DesktopSandbox.h"
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef BRAMBOOLY_TEST_DESKTOP_SANDBOX
    UsePrivateHome();
#endif
    QApplication Application(argc, argv);
    RegisterFontSubstitutes();
#ifdef BRAMBOOLY_TEST_DESKTOP_SANDBOX
    CatchDesktop();
#endif
#ifdef BRAMBOOLY_TEST_WATCHDOG_SECONDS
    alarm(BRAMBOOLY_TEST_WATCHDOG_SECONDS);
#endif
    const int Result = RUN_ALL_TESTS();
#ifdef BRAMBOOLY_TEST_DESKTOP_SANDBOX
    ReleaseDesktop();
#endif
    return Result;
}
