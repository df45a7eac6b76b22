#include "platform/widgets/TSpeedButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include "platform/widgets/FrameEdges.h"

namespace {
// Whether a key has been pressed in the program: from then on the focused
// button shows its frame, as on the classic desktop.
bool KeyboardUsed = false;

class TKeyboardWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress && !KeyboardUsed) {
            KeyboardUsed = true;
            for (QWidget* Window : QApplication::topLevelWidgets())
                for (TSpeedButton* Button : Window->findChildren<TSpeedButton*>())
                    Button->update();
        }
        return QObject::eventFilter(Watched, Event);
    }
};

void WatchTheKeyboard()
{
    static bool Watching = false;
    if (Watching || !qApp)
        return;
    Watching = true;
    qApp->installEventFilter(new TKeyboardWatch(qApp));
}

} // namespace

TSpeedButton::TSpeedButton(QWidget* Parent) : QToolButton(Parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::TabFocus);
    WatchTheKeyboard();
    // Repainted as the pointer comes and goes, for the raised frame.
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const QPalette& Colours = palette();
    const bool Pressed = isDown();
    QRect Caption = rect();
    if (Pressed) {
        // The classic one-pixel bevel: sunken while pressed, raised under the pointer.
        FillFrameEdges(Painter, rect(), 1, Colours.color(QPalette::Dark), Colours.color(QPalette::Light));
        Caption.translate(1, 1);
    } else if (underMouse() && isEnabled()) {
        FillFrameEdges(Painter, rect(), 1, Colours.color(QPalette::Light), Colours.color(QPalette::Dark));
    }
    Painter.setFont(font());
    Painter.setPen(Colours.color(QPalette::ButtonText));
    Painter.drawText(Caption, Qt::AlignCenter, text());
    if (hasFocus() && KeyboardUsed) {
        DrawFocusFrame(Painter, rect().adjusted(1, 1, -1, -1), Colours.color(QPalette::ButtonText));
    }
}

void TSpeedButton::keyPressEvent(QKeyEvent* Event)
{
    // Space is the button's own (pressed on the key, clicked on its release);
    // Return clicks at once, as it does on a dialog's default button.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QToolButton::keyPressEvent(Event);
}
