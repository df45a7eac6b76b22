#include "platform/widgets/TImage.h"

#include <QPainter>

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

void TImage::SetPicture(const QImage& Picture)
{
    Shown = Picture;
    update();
}

void TImage::SetTransparent(bool On)
{
    IsTransparent = On;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    if (!IsTransparent)
        Painter.fillRect(QRect(QPoint(0, 0), Shown.size()).intersected(rect()), Qt::white);
    // Pixel art: scaled to the screen by whole factors without smoothing.
    Painter.drawImage(QPoint(0, 0), Shown);
}
