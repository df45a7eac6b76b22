#pragma once
// A flat button: just its caption on the parent's background until the
// pointer is over it, when it shows a raised frame, sunken while pressed.
// It draws itself in its palette's colours: no style adds a background,
// a hover panel or a focus frame of its own. It takes the focus from Tab and
// from its window, and Space or Return presses it as a click does; the
// dotted focus frame shows only once the keyboard has been used, so that a
// player with the mouse sees the buttons as they always were.
#include <QToolButton>

class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* Parent = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
