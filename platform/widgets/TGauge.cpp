#include "platform/widgets/TGauge.h"

#include <QPainter>

#include "platform/GaugeMath.h"

TGauge::TGauge(QWidget* Parent) : QWidget(Parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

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
    if (PercentDone() != OldPercent)
        update();
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const QRect Inside = rect().adjusted(1, 1, -1, -1);
    Painter.setPen(Qt::black);
    Painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int Percent = PercentDone();
    const QRect Bar(Inside.left(), Inside.top(), Inside.width() * Percent / 100, Inside.height());
    const QRect Rest(Bar.right() + 1, Inside.top(), Inside.width() - Bar.width(), Inside.height());
    Painter.fillRect(Bar, Qt::black);
    Painter.fillRect(Rest, Qt::white);
    // The text is white over the bar and black over the rest, so it reads
    // wherever the bar's edge falls.
    const QString Text = QString::number(Percent) + QLatin1Char('%');
    Painter.setFont(font());
    Painter.setClipRect(Bar);
    Painter.setPen(Qt::white);
    Painter.drawText(Inside, Qt::AlignCenter, Text);
    Painter.setClipRect(Rest);
    Painter.setPen(Qt::black);
    Painter.drawText(Inside, Qt::AlignCenter, Text);
}
