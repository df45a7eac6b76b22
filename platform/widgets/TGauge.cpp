#include "platform/widgets/TGauge.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "platform/GaugeMath.h"
#include "platform/widgets/FrameEdges.h"

namespace {

constexpr int FrameWidth = 1;

QString PercentText(int Percent) { return QString::number(Percent) + QLatin1Char('%'); }

} // namespace

TGauge::TGauge(QWidget* Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    Preparing.setSingleShot(true);
    connect(&Preparing, &QTimer::timeout, this, &TGauge::PrepareTexts);
}

int TGauge::PercentDone() const { return GaugePercent(Current, Min, Max); }

void TGauge::SetMinValue(int Value)
{
    const int Old = PercentDone();
    Min = Value;
    Current = qMax(Current, Min);
    Changed(Old);
}

void TGauge::SetMaxValue(int Value)
{
    const int Old = PercentDone();
    Max = Value;
    Current = qMin(Current, Max);
    Changed(Old);
}

void TGauge::SetProgress(int Value)
{
    const int Old = PercentDone();
    Current = qBound(Min, Value, qMax(Min, Max));
    Changed(Old);
}

void TGauge::Changed(int OldPercent)
{
    const int Now = PercentDone();
    // Painted at once, with whatever else of the window is waiting: a step
    // of the gauge is most frames of an idle level, and a deferred update
    // would take the event loop another round to show a few pixels.
    if (Now == OldPercent)
        return;
    repaint(ChangedArea(OldPercent, Now));
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent Event(this, Now);
        QAccessible::updateAccessibility(&Event);
    }
}

QRect TGauge::Inside() const { return rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth); }

QRect TGauge::BarRect(int Percent) const
{
    const QRect In = Inside();
    return {In.left(), In.top(), In.width() * Percent / 100, In.height()};
}

QRegion TGauge::ChangedArea(int OldPercent, int NewPercent) const
{
    const QRect OldBar = BarRect(OldPercent);
    const QRect NewBar = BarRect(NewPercent);
    const int From = qMin(OldBar.right(), NewBar.right()) + 1;
    const int To = qMax(OldBar.right(), NewBar.right());
    QRegion Area(QRect(From, OldBar.top(), To - From + 1, OldBar.height()));
    return Area.united(TextFor(OldPercent).Box).united(TextFor(NewPercent).Box);
}

const TGauge::TText& TGauge::TextFor(int Percent) const
{
    const qreal Ratio = devicePixelRatioF();
    if (TextsRatio != Ratio) {
        Texts.fill(std::nullopt);
        AllTextsRendered = false;
        TextsRatio = Ratio;
    }
    std::optional<TText>& Text = Texts[static_cast<std::size_t>(Percent)];
    if (!Text)
        Text = Rendered(Percent);
    return *Text;
}

void TGauge::PrepareTexts() const
{
    // All at once: one text rendered alone after the gauge has waited half
    // a second for its next step finds the caches cold and costs tens of
    // times what it costs among the others.
    for (int Percent = 0; Percent <= 100; ++Percent)
        TextFor(Percent);
    AllTextsRendered = true;
}

void TGauge::PrepareTextsSoon() const
{
    // Not before the window has been shown on the screen: the hundred texts
    // are a good part of the program's start, and a window just opened needs
    // one. A paint before then only fills the window's buffer.
    if (AllTextsRendered || Preparing.isActive())
        return;
    const QWindow* const Shown = window()->windowHandle();
    if (Shown && Shown->isExposed())
        Preparing.start(0);
}

TGauge::TText TGauge::Rendered(int Percent) const
{
    TText Text;
    // Antialiased edges may reach a pixel beyond the glyphs' bounds.
    const QRect Glyphs = QFontMetrics(font()).boundingRect(Inside(), Qt::AlignCenter, PercentText(Percent));
    Text.Box = Glyphs.adjusted(-1, -1, 1, 1) & Inside();
    const qreal Ratio = devicePixelRatioF();
    // Drawn where it stands in the gauge, so that every glyph lands on the
    // same device pixels as if it were drawn on the gauge itself.
    const auto Render = [&](const QColor& Ink, const QColor& Paper) {
        QImage Image(Text.Box.size() * Ratio, QImage::Format_RGB32);
        Image.setDevicePixelRatio(Ratio);
        Image.fill(Paper);
        QPainter Painter(&Image);
        Painter.setFont(font());
        Painter.setPen(Ink);
        Painter.drawText(Inside().translated(-Text.Box.topLeft()), Qt::AlignCenter, PercentText(Percent));
        return Image;
    };
    // White over the black bar and black over the white rest, so the text
    // reads wherever the bar's edge falls.
    Text.OverBar = Render(Qt::white, Qt::black);
    Text.OverRest = Render(Qt::black, Qt::white);
    return Text;
}

void TGauge::ForgetTexts() { TextsRatio = 0; }

void TGauge::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::FontChange)
        ForgetTexts();
    QWidget::changeEvent(Event);
}

void TGauge::resizeEvent(QResizeEvent* Event)
{
    ForgetTexts();
    QWidget::resizeEvent(Event);
}

void TGauge::DrawFrame(QPainter& Painter) const { FillFrameEdges(Painter, rect(), FrameWidth, Qt::black, Qt::black); }

void TGauge::DrawText(QPainter& Painter, const TText& Shown, const QRect& Part, const QImage& Image) const
{
    const QRect Target = Part & Shown.Box;
    if (Target.isEmpty())
        return;
    const qreal Ratio = Image.devicePixelRatio();
    const QRectF Source(QPointF(Target.topLeft() - Shown.Box.topLeft()) * Ratio, QSizeF(Target.size()) * Ratio);
    Painter.drawImage(QRectF(Target), Image, Source);
}

void TGauge::paintEvent(QPaintEvent* Event)
{
    QPainter Painter(this);
    const QRect Dirty = Event->rect();
    if (!Inside().contains(Dirty))
        DrawFrame(Painter);
    const int Percent = PercentDone();
    const QRect Bar = BarRect(Percent);
    const QRect In = Inside();
    const QRect Rest(Bar.right() + 1, In.top(), In.width() - Bar.width(), In.height());
    Painter.fillRect(Bar & Dirty, Qt::black);
    Painter.fillRect(Rest & Dirty, Qt::white);
    const TText& Shown = TextFor(Percent);
    if (Shown.Box.intersects(Dirty)) {
        DrawText(Painter, Shown, Bar & Dirty, Shown.OverBar);
        DrawText(Painter, Shown, Rest & Dirty, Shown.OverRest);
    }
    PrepareTextsSoon();
}
