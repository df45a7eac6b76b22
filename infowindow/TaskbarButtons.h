#pragma once
// Keeps the program's windows off the taskbar for as long as it lives: on
// X11 it gives them the _NET_WM_STATE_SKIP_TASKBAR state, and takes the state
// back from the windows it added it to when it ends. Elsewhere (Wayland, the
// offscreen platform) it does nothing: there a program cannot ask for this.
#include <QList>
#include <QPointer>
#include <QWindow>

class TTaskbarButtonHider {
public:
    // Windows already on screen are asked for through the window manager;
    // windows not mapped yet carry the state from their first appearance.
    explicit TTaskbarButtonHider(const QList<QWindow*>& Windows);
    ~TTaskbarButtonHider();
    TTaskbarButtonHider(const TTaskbarButtonHider&) = delete;
    TTaskbarButtonHider& operator=(const TTaskbarButtonHider&) = delete;

private:
    // The windows on screen when hidden; they get their buttons back.
    QList<QPointer<QWindow>> Restored;
};
