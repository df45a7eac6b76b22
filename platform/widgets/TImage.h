#pragma once
// A picture control: it shows one image at its top-left corner, drawn through
// the image's transparency, or over white when it is opaque.
#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent)

public:
    explicit TImage(QWidget* Parent = nullptr);
    void SetPicture(const QImage& Picture);
    const QImage& Picture() const { return Shown; }
    bool Transparent() const { return IsTransparent; }
    void SetTransparent(bool On);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QImage Shown;
    bool IsTransparent = true;
};
