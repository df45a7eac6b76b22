// The main of the tests that need widgets: the application object with the
// layout fonts' stand-ins, on Qt's offscreen platform unless the run names
// another (the Xvfb runs ask for xcb).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/widgets/AppServices.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    RegisterFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
