#include "QuitOnSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};
volatile std::sig_atomic_t Requested = 0;

// Only async-signal-safe work here: the event loop picks the byte up.
void OnSignal(int)
{
    Requested = 1;
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Written = write(SignalPipe[1], &Byte, 1);
}

// A modal dialog runs an event loop of its own, which the application's
// quit does not end; closing it lets the code that opened it go on.
void CloseModalWindows()
{
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (!Window->isVisible() || !Window->isModal())
            continue;
        if (auto* Dialog = qobject_cast<QDialog*>(Window))
            Dialog->reject();
        else
            Window->close();
    }
}

} // namespace

void QuitApplicationOnTerminationSignals()
{
    if (SignalPipe[0] >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return;
    auto* Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, [] {
        char Byte;
        [[maybe_unused]] const ssize_t Read = read(SignalPipe[0], &Byte, 1);
        CloseModalWindows();
        QCoreApplication::quit();
    });
    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int Signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(Signal, &Action, nullptr);
}

bool TerminationRequested() { return Requested != 0; }
