/*
 * Fits a label's box to its caption, turns left clicks and keys into clicked(), and paints the
 * background and focus frame around QLabel's own drawing. The box is refitted only by SetCaption,
 * SetAutoSize and FitAll, so text or a font set by other means leaves it as it was.
 */
#include "platform/widgets/TLabel.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/FrameEdges.h"

TLabel::TLabel(QWidget* Parent) : QLabel(Parent) {}

void TLabel::SetCaption(const QString& Caption)
{
    if (Caption == text())
        return;
    setText(Caption);
    FitToCaption();
}

void TLabel::SetAutoSize(bool On)
{
    AutoSizing = On;
    FitToCaption();
}

void TLabel::SetTransparent(bool On)
{
    IsTransparent = On;
    update();
}

QColor TLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TLabel::SetFontColor(const QColor& Color)
{
    QPalette Colours = palette();
    Colours.setColor(QPalette::WindowText, Color);
    setPalette(Colours);
}

bool TLabel::Acts() const { return isSignalConnected(QMetaMethod::fromSignal(&TLabel::clicked)); }

void TLabel::FitAll(QWidget* Root)
{
    for (TLabel* Label : Root->findChildren<TLabel*>())
        Label->FitToCaption();
}

void TLabel::FitToCaption()
{
    if (!AutoSizing)
        return;
    const int Width = fontMetrics().horizontalAdvance(text());
    QRect Box = geometry();
    // QRect's right() is left + width - 1, hence the + 1: a box from 10 to 59 with a 30-pixel
    // caption gets left 30 and still ends at 59.
    if (alignment() & Qt::AlignRight)
        Box.setLeft(Box.right() + 1 - Width);
    else
        Box.setWidth(Width);
    setGeometry(Box);
}

void TLabel::mouseReleaseEvent(QMouseEvent* Event)
{
    // The widget pressed keeps the mouse until release, so the release may come from outside it;
    // dragging off cancels the click.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(Event);
}

// Only a label that acts takes the focus; every other key goes on to its window.
void TLabel::keyPressEvent(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: emit clicked(); return;
    default: QLabel::keyPressEvent(Event);
    }
}

void TLabel::paintEvent(QPaintEvent* Event)
{
    // This painter must end with its block, before QLabel opens its own on the same widget; the
    // fill goes first to lie beneath the text.
    if (!IsTransparent && parentWidget()) {
        QPainter Painter(this);
        Painter.fillRect(rect(), parentWidget()->palette().color(parentWidget()->backgroundRole()));
    }
    QLabel::paintEvent(Event);
    if (hasFocus()) {
        QPainter Painter(this);
        DrawFocusFrame(Painter, rect(), FontColor());
    }
}

void TLabel::focusInEvent(QFocusEvent* Event)
{
    QLabel::focusInEvent(Event);
    // paintEvent reads hasFocus() to draw the frame, so a focus change needs a repaint.
    update();
}

void TLabel::focusOutEvent(QFocusEvent* Event)
{
    QLabel::focusOutEvent(Event);
    update();
}
