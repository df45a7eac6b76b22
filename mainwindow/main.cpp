// Program entry: the --help and --version answers, then the modules first
// (grid, generator), then the application and its main window, the message
// loop, and the window's end before the modules'.
#include <QApplication>
#include <cstdio>

#include "engine/mt19937ar.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/MainUnit.h"
#include "mainwindow/NoDisplay.h"
#include "platform/widgets/AccessibilityBridgeGuard.h"
#include "platform/widgets/FontConfigurationWarmUp.h"
#include "platform/widgets/FontStandIns.h"
#include "platform/widgets/FrameTransport.h"
#include "platform/widgets/QuitOnSignals.h"
#include "platform/widgets/SynchronizeBridge.h"

int main(int argc, char* argv[])
{
    if (const std::optional<int> ExitCode = AnswerInformationRequest(argc, argv, stdout))
        return *ExitCode;
    SeedGeneratorAtStart();
    // Pixel art scales by whole factors only.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    SendFramesThroughTheSocket();
    TFontConfigurationWarmUp FontConfiguration;
    std::optional<TNoDisplayExit> NoDisplay(std::in_place);
    QApplication Application(argc, argv);
    NoDisplay.reset();
    // Wayland compositors match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRAMBOOLY_APP_ID));
    FontConfiguration.Wait();
    RegisterFontSubstitutes();
    // Said once at start, where a player who started the game from a
    // terminal sees it: the windows still open, with other fonts.
    for (const QString& Note : MissingFontNotes())
        std::fprintf(stderr, "%s\n", qPrintable(Note));
    InstallSynchronizeBridge();
    GuardAccessibilityBridge();
    QuitApplicationOnTerminationSignals();
    TMainForm MainForm;
    // A signal during start-up (a box about the ranking file may have been
    // open) ends the program before its window shows.
    if (TerminationRequested())
        return 0;
    // The program's icon is the main window's: the info window shows it too.
    Application.setWindowIcon(MainForm.windowIcon());
    MainForm.show();
    return Application.exec();
}
