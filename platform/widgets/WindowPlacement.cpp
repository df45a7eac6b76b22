#include "platform/widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

// More copies than this share the last place.
constexpr int CopyPlaces = 16;

// The first place no other running copy on this display holds, with the
// lock that holds it.
int ClaimCopyPlace(std::unique_ptr<QLockFile>& Held)
{
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder.isEmpty())
        return 0;
    for (int Copy = 0; Copy < CopyPlaces; ++Copy) {
        auto Lock = std::make_unique<QLockFile>(QDir(Folder).filePath(
            QStringLiteral("%1-%2-window-%3.lock").arg(QCoreApplication::applicationName(), DisplayName()).arg(Copy)));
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
// kept inside the area where it fits and at the area's start where not. The
// far limit is worked in device pixels, from the lowest device pixel the
// area's rounded far edge may stand for.
int PlacedStart(int AreaStart, int AreaLength, int Length, int Shift, qreal Ratio)
{
    const int Centred = AreaStart + (AreaLength - Length) / 2 + Shift;
    const qreal FarDevice = std::ceil((AreaStart + AreaLength - 0.5) * Ratio);
    const int Last = static_cast<int>(std::floor(FarDevice / Ratio - Length));
    return std::max(AreaStart, std::min(Centred, Last));
}

bool IsFileNameSafe(QChar Char)
{
    return Char.isLetterOrNumber() || Char == u'.' || Char == u':' || Char == u'-' || Char == u'_';
}

} // namespace

QPoint PlacedFrameTopLeft(const QRect& WorkArea, const QSize& FrameSize, int Copy, qreal Ratio)
{
    const int Shift = Copy * CopyStep;
    return {PlacedStart(WorkArea.left(), WorkArea.width(), FrameSize.width(), Shift, Ratio),
            PlacedStart(WorkArea.top(), WorkArea.height(), FrameSize.height(), Shift, Ratio)};
}

QString DisplayName()
{
    const QString Platform = QGuiApplication::platformName();
    QString Display;
    if (Platform == QLatin1String("xcb"))
        Display = qEnvironmentVariable("DISPLAY");
    else if (Platform.startsWith(QLatin1String("wayland")))
        Display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    QString Name = Platform + u'-' + Display;
    for (QChar& Char : Name)
        if (!IsFileNameSafe(Char))
            Char = u'_';
    return Name;
}

TWindowPlacer::TWindowPlacer(QWidget& Window, TPlaces Places) : QObject(&Window), Window(Window)
{
    if (Places == wpCopies)
        FCopy = ClaimCopyPlace(Held);
}

QPoint TWindowPlacer::Target(const QSize& Frame) const
{
    const QScreen* Screen = Window.screen();
    if (!Screen)
        return Window.frameGeometry().topLeft();
    return PlacedFrameTopLeft(Screen->availableGeometry(), Frame, FCopy, Screen->devicePixelRatio());
}

void TWindowPlacer::Place()
{
    Pending = false;
    // A top-level widget moves by its frame's top-left corner; before the
    // window manager has framed it the frame is the window itself.
    const QSize Frame = Window.frameGeometry().size();
    Window.move(Target(Frame));
    PlacedFor = Frame;
    Watch(true);
}

void TWindowPlacer::Watch(bool On)
{
    QWindow* const Shown = Window.windowHandle();
    if (On) {
        Window.installEventFilter(this);
        if (Shown)
            Shown->installEventFilter(this);
        return;
    }
    Window.removeEventFilter(this);
    if (Shown)
        Shown->removeEventFilter(this);
}

bool TWindowPlacer::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type Type = Event->type();
    // The native window exists from the window's first showing on.
    if (Watched == &Window && Type == QEvent::Show && Window.windowHandle())
        Window.windowHandle()->installEventFilter(this);
    Exposed = Exposed || (Watched == Window.windowHandle() && Type == QEvent::Expose);
    if (Type != QEvent::Expose && Type != QEvent::Move && Type != QEvent::Resize)
        return QObject::eventFilter(Watched, Event);
    const QRect Frame = Window.frameGeometry();
    const bool Framed = Frame.size() != Window.size();
    if (Frame.size() != PlacedFor) {
        // Before it is on screen, the window fits its contents: placed again
        // at once. On screen, only a frame the window manager put round it
        // (however late) changes where it belongs; placed again not from
        // inside the event itself, as a move made while the platform still
        // handles that one does not take.
        if (!Exposed)
            Place();
        else if (Framed && !Pending) {
            Pending = true;
            QMetaObject::invokeMethod(this, &TWindowPlacer::Place, Qt::QueuedConnection);
        }
    } else if (Exposed && Framed && Frame.topLeft() == Target(Frame.size())) {
        // On screen, framed and in its place for good: the window's events
        // need no more looks.
        Watch(false);
    }
    return QObject::eventFilter(Watched, Event);
}
