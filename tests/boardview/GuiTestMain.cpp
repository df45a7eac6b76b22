// Tests that paint need the application object; listing them must not.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/widgets/AppServices.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QGuiApplication App(argc, argv);
    RegisterFontSubstitutes();
    return RUN_ALL_TESTS();
}
