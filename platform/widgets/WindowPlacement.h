#pragma once
// Where the program's windows open: the frame, title bar included, centred
// on the work area of the window's screen, never with the title bar above
// the work area (where the window is taller than the screen, so that it can
// still be moved) nor past its far edges, and for the main window a step
// down and to the right for every other copy of the game whose window is
// open on the same display, so that a second copy is not hidden under the
// first.
#include <QLockFile>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>

class QWidget;

// How far each further copy's window opens from the one before: about a
// title bar's height, enough to see and grab the window below.
constexpr int CopyStep = 32;

// The top-left corner for a frame of FrameSize on WorkArea as the Copy-th
// window open (0 for the first), all in the screen's logical pixels, on a
// screen of Ratio device pixels to a logical one. The work area's far edges
// are taken at the lowest device pixel they may stand for: a logical size is
// the device size divided and rounded, so at scale 3 a work area 1280 device
// pixels wide is 427 logical ones, one device pixel more than it has.
QPoint PlacedFrameTopLeft(const QRect& WorkArea, const QSize& FrameSize, int Copy, qreal Ratio = 1);

// Places its window when Place is called, and again whenever the window's
// frame takes another size before it is in its place: while it is not yet
// on screen (it fits its contents as it is shown), and once the window
// manager has put its frame around it, however late (only then is the
// frame's size known), until the frame stands where it belongs. It belongs
// to the window. A main window (wpCopies) takes the first copy's place not
// yet taken on its display and keeps it while it lives: a lock file per
// place in the user's runtime folder, which a crashed copy leaves free.
class TWindowPlacer : public QObject {
public:
    enum TPlaces { wpCopies, wpCentred };
    explicit TWindowPlacer(QWidget& Window, TPlaces Places = wpCopies);
    void Place();
    int Copy() const { return FCopy; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Watch(bool On);
    QPoint Target(const QSize& Frame) const;

    QWidget& Window;
    std::unique_ptr<QLockFile> Held;
    int FCopy = 0;
    bool Exposed = false;
    bool Pending = false;
    // The frame's size the window was last placed for.
    std::optional<QSize> PlacedFor;
};

// The display the program's windows are on, as a name that fits in a file
// name: the platform and its display ("xcb-:0", "wayland-wayland-0").
QString DisplayName();
