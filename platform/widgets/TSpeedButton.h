#pragma once
// A flat button: just its caption on the parent's background until the
// pointer is over it, when it shows a raised frame, sunken while pressed.
// It draws itself in its palette's colours: no style adds a background,
// a hover panel or a focus frame of its own.
#include <QToolButton>

class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* Parent = nullptr);

protected:
    void paintEvent(QPaintEvent* Event) override;
};
