/*
 * Swaps Qt's message handler for the lifetime of one object: a fatal message then ends the program
 * with a plain line on stderr and a failure status, and other messages go on to the handler that
 * was installed before.
 */
#include "mainwindow/NoDisplay.h"

#include <cstdio>
#include <cstdlib>

#include <QString>

namespace {

QtMessageHandler Previous = nullptr;

void ExitWithoutADisplay(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Type != QtFatalMsg) {
        if (Previous)
            Previous(Type, Context, Message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
        return;
    }
    std::fputs("Brambooly: no display could be opened (set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM to a "
               "platform that is installed).\n",
               stderr);
    // Returning from a fatal message would let Qt abort; _Exit ends the process here, running no
    // destructors or exit handlers.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

TNoDisplayExit::TNoDisplayExit() { Previous = qInstallMessageHandler(ExitWithoutADisplay); }

TNoDisplayExit::~TNoDisplayExit() { qInstallMessageHandler(Previous); }
