#pragma once
// A plain shape: a rectangle filling the control, or a square centred in it,
// outlined with a pen that lies wholly inside the control.
#include <QColor>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool square READ Square WRITE SetSquare)
    Q_PROPERTY(int penWidth READ PenWidth WRITE SetPenWidth)
    Q_PROPERTY(QColor penColor READ PenColor WRITE SetPenColor)
    Q_PROPERTY(QColor brushColor READ BrushColor WRITE SetBrushColor)

public:
    explicit TShape(QWidget* Parent = nullptr);

    bool Square() const { return IsSquare; }
    void SetSquare(bool On);
    int PenWidth() const { return Pen; }
    void SetPenWidth(int Width);
    QColor PenColor() const { return PenRgb; }
    void SetPenColor(const QColor& Color);
    QColor BrushColor() const { return BrushRgb; }
    void SetBrushColor(const QColor& Color);

    // The outer rectangle the shape covers, in the control's coordinates.
    QRect ShapeRect() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool IsSquare = false;
    int Pen = 1;
    QColor PenRgb = Qt::black;
    QColor BrushRgb = Qt::white;
};
