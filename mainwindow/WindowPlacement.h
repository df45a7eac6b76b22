#pragma once
// Where the main window opens: its frame, title bar included, centred on the
// screen's work area, never with the title bar above the work area (where
// the window is taller than the screen, so that it can still be moved), and
// a step down and to the right for every other copy of the game whose
// window is open, so that a second copy is not hidden under the first.
#include <QLockFile>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

class QWidget;

// How far each further copy's window opens from the one before: about a
// title bar's height, enough to see and grab the window below.
constexpr int CopyStep = 32;

// The top-left corner for a frame of FrameSize on WorkArea as the Copy-th
// window open (0 for the first).
QPoint PlacedFrameTopLeft(const QRect& WorkArea, const QSize& FrameSize, int Copy);

// Places its window when Place is called, as the first copy whose window
// is not yet open, and once more when the window manager has put its frame
// around it (only then is the frame's size known). It belongs to the window
// and keeps the copy's place taken while the window lives: a lock file per
// place in the user's runtime folder, which a crashed copy leaves free.
class TWindowPlacer : public QObject {
public:
    explicit TWindowPlacer(QWidget& Window);
    void Place();
    int Copy() const { return FCopy; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget& Window;
    std::unique_ptr<QLockFile> Held;
    int FCopy = 0;
    bool Exposed = false;
    bool FramePlaced = false;
};
