#pragma once
// An opaque drawing area whose owner paints it and hears its mouse releases
// and the keys pressed while it has the focus.
#include <functional>

#include <QWidget>

class TPaintBox : public QWidget {
    Q_OBJECT

public:
    using TPaintHandler = std::function<void(QPainter&)>;
    using TMouseUpHandler = std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    // Answers whether it used the key; an unused one goes on to the parent.
    using TKeyDownHandler = std::function<bool(int Key, Qt::KeyboardModifiers Shift)>;

    explicit TPaintBox(QWidget* Parent = nullptr);
    void SetOnPaint(TPaintHandler Handler);
    void SetOnMouseUp(TMouseUpHandler Handler);
    void SetOnKeyDown(TKeyDownHandler Handler);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TPaintHandler OnPaint;
    TMouseUpHandler OnMouseUp;
    TKeyDownHandler OnKeyDown;
};
