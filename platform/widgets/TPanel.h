#pragma once
// A bevel-less panel filled with its own colour.
#include <QColor>
#include <QWidget>

class TPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ Color WRITE SetColor)

public:
    explicit TPanel(QWidget* Parent = nullptr);
    QColor Color() const;
    void SetColor(const QColor& Color);
};
