#include "mainwindow/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// More copies than this share the last place.
constexpr int CopyPlaces = 16;

// The first place no other running copy holds, with the lock that holds it.
int ClaimCopyPlace(std::unique_ptr<QLockFile>& Held)
{
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder.isEmpty())
        return 0;
    for (int Copy = 0; Copy < CopyPlaces; ++Copy) {
        auto Lock = std::make_unique<QLockFile>(QDir(Folder).filePath(
            QStringLiteral("%1-window-%2.lock").arg(QCoreApplication::applicationName()).arg(Copy)));
        // Held as long as the copy runs, however long: only a lock whose
        // program is gone is stale.
        Lock->setStaleLockTime(0);
        if (Lock->tryLock(0)) {
            Held = std::move(Lock);
            return Copy;
        }
    }
    return CopyPlaces - 1;
}

// Along one axis: the start that centres Length on the area, moved by Shift,
// kept inside the area where it fits and at the area's start where not.
int PlacedStart(int AreaStart, int AreaLength, int Length, int Shift)
{
    const int Centred = AreaStart + (AreaLength - Length) / 2 + Shift;
    return std::max(AreaStart, std::min(Centred, AreaStart + AreaLength - Length));
}

} // namespace

QPoint PlacedFrameTopLeft(const QRect& WorkArea, const QSize& FrameSize, int Copy)
{
    const int Shift = Copy * CopyStep;
    return {PlacedStart(WorkArea.left(), WorkArea.width(), FrameSize.width(), Shift),
            PlacedStart(WorkArea.top(), WorkArea.height(), FrameSize.height(), Shift)};
}

TWindowPlacer::TWindowPlacer(QWidget& Window) : QObject(&Window), Window(Window)
{
    FCopy = ClaimCopyPlace(Held);
    Window.installEventFilter(this);
}

void TWindowPlacer::Place()
{
    // A top-level widget moves by its frame's top-left corner; before the
    // window manager has framed it the frame is the window itself.
    if (const QScreen* Screen = Window.screen())
        Window.move(PlacedFrameTopLeft(Screen->availableGeometry(), Window.frameGeometry().size(), FCopy));
    QWindow* Shown = Window.windowHandle();
    if (!FramePlaced) {
        if (Shown)
            Shown->installEventFilter(this);
        return;
    }
    // Placed by its frame for good: the window's events need no more looks.
    Window.removeEventFilter(this);
    if (Shown)
        Shown->removeEventFilter(this);
}

bool TWindowPlacer::eventFilter(QObject* Watched, QEvent* Event)
{
    // The frame's size is known once the window manager has framed the
    // window; a move asked for before it has shown the window may still
    // give way to its own placement, so the window is placed again only
    // once it is exposed.
    Exposed = Exposed || (Watched == Window.windowHandle() && Event->type() == QEvent::Expose);
    const bool Changed = Event->type() == QEvent::Expose || Event->type() == QEvent::Move;
    if (Exposed && Changed && !FramePlaced && Window.frameGeometry().size() != Window.size()) {
        FramePlaced = true;
        // Not from inside the event itself: a move made while the platform
        // still handles that one does not take.
        QMetaObject::invokeMethod(this, &TWindowPlacer::Place, Qt::QueuedConnection);
    }
    return QObject::eventFilter(Watched, Event);
}
