#pragma once
// A horizontal progress gauge: a bar in the fore colour on the back colour
// inside a one-pixel frame, with the percentage written across it. The
// progress is kept within Min..Max, and the gauge repaints only when the
// percentage it shows changes, and then only what changed: the strip between
// the old and the new end of the bar, and the text.
#include <array>
#include <optional>

#include <QImage>
#include <QRegion>
#include <QTimer>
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

    // What looks different between the gauge at OldPercent and at NewPercent.
    QRegion ChangedArea(int OldPercent, int NewPercent) const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // A percentage's text: where it stands, and how it looks over the bar
    // and over the rest, rendered on those colours.
    struct TText {
        QRect Box;
        QImage OverBar;
        QImage OverRest;
    };

    void Changed(int OldPercent);
    QRect Inside() const;
    QRect BarRect(int Percent) const;
    const TText& TextFor(int Percent) const;
    void PrepareTexts() const;
    void PrepareTextsSoon() const;
    TText Rendered(int Percent) const;
    void ForgetTexts();
    void DrawFrame(QPainter& Painter) const;
    void DrawText(QPainter& Painter, const TText& Shown, const QRect& Part, const QImage& Image) const;

    int Min = 0;
    int Max = 100;
    int Current = 0;
    mutable std::array<std::optional<TText>, 101> Texts; // by percentage
    // The resolution the texts were rendered at; 0 before any is, or after
    // a new font or size.
    mutable qreal TextsRatio = 0;
    mutable bool AllTextsRendered = false;
    mutable QTimer Preparing;
};
