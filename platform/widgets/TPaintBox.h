#pragma once
// An opaque drawing area whose owner paints it and hears its mouse releases.
#include <functional>

#include <QWidget>

class TPaintBox : public QWidget {
    Q_OBJECT

public:
    using TPaintHandler = std::function<void(QPainter&)>;
    using TMouseUpHandler = std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

    explicit TPaintBox(QWidget* Parent = nullptr);
    void SetOnPaint(TPaintHandler Handler);
    void SetOnMouseUp(TMouseUpHandler Handler);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TPaintHandler OnPaint;
    TMouseUpHandler OnMouseUp;
};
