#pragma once
// A flat button: just its caption on the parent's background until the
// pointer is over it, when it shows a raised frame.
#include <QToolButton>

class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* Parent = nullptr);
};
