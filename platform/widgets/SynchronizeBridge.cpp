#include "platform/widgets/SynchronizeBridge.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/TThread.h"

namespace {
// Counts the wake-ups the main thread has not yet taken; open for the whole
// life of the process, since a thread may still queue a call as it exits.
int SynchronizeSignal = -1;

void PostSynchronizeEvent()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { TThread::CheckSynchronize(); }, Qt::QueuedConnection);
}

void SignalSynchronize()
{
    const std::uint64_t One = 1;
    // A full counter cannot happen: the main thread drains it at each wake.
    [[maybe_unused]] const ssize_t Written = write(SynchronizeSignal, &One, sizeof One);
}
} // namespace

void InstallSynchronizeBridge()
{
    // The engine's wake-up for a repaint is one write to an event counter the
    // main loop watches: most frames of an idle level are a wake-up and a
    // few pixels, and Qt's posting of an event costs the waking thread more
    // than the rest of its turn.
    if (SynchronizeSignal < 0)
        SynchronizeSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (SynchronizeSignal < 0) {
        TThread::SetSynchronizeWakeup(&PostSynchronizeEvent);
        return;
    }
    auto* Notifier = new QSocketNotifier(SynchronizeSignal, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, [] {
        std::uint64_t Count;
        [[maybe_unused]] const ssize_t Read = read(SynchronizeSignal, &Count, sizeof Count);
        TThread::CheckSynchronize();
    });
    TThread::SetSynchronizeWakeup(&SignalSynchronize);
}
