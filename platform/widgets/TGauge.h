#pragma once
// A horizontal progress gauge: a bar in the fore colour on the back colour
// inside a one-pixel frame, with the percentage written across it. The
// progress is kept within Min..Max, and the gauge repaints only when the
// percentage it shows changes.
#include <QWidget>

class TGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int maxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int progress READ Progress WRITE SetProgress)

public:
    explicit TGauge(QWidget* Parent = nullptr);

    int MinValue() const { return Min; }
    void SetMinValue(int Value);
    int MaxValue() const { return Max; }
    void SetMaxValue(int Value);
    int Progress() const { return Current; }
    void SetProgress(int Value);
    int PercentDone() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void Changed(int OldPercent);

    int Min = 0;
    int Max = 100;
    int Current = 0;
};
