/*
 * Keeps a caption label as wide as its text. A new caption or a change of self-sizing leads to
 * FitToCaption, which measures the text in the label's font and moves the edge that the alignment
 * leaves free. Painting goes from back to front: the parent's colour when opaque, QLabel's text,
 * then the focus frame.
 */
#include "platform/widgets/TLabel.h"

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
    // QRect's right() is the last pixel inside, hence the + 1: a box from 10 to 59 with a new
    // width of 30 gets left 30 and still ends at 59.
    if (alignment() & Qt::AlignRight)
        Box.setLeft(Box.right() + 1 - Width);
    else
        Box.setWidth(Width);
    setGeometry(Box);
}

void TLabel::paintEvent(QPaintEvent* Event)
{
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
    update();
}

void TLabel::focusOutEvent(QFocusEvent* Event)
{
    QLabel::focusOutEvent(Event);
    update();
}
