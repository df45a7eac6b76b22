// The floor of the toolkit: a Qt Widgets window that does nothing but what an
// idle level must do, repaint a strip the size of the time gauge's step
// every 600 ms (a 60-s level's 100 percentage steps), from a timer on the
// main thread, so without the engine thread's wake-up. Frames go through the
// X server's socket, as the game's do.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int StepMs = 600;
constexpr int BarWidth = 209;
constexpr int BarHeight = 13;

class TStrip final : public QWidget {
public:
    using QWidget::QWidget;
    int Edge = BarWidth;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.fillRect(QRect(0, 0, Edge, height()), Qt::black);
        Painter.fillRect(QRect(Edge, 0, width() - Edge, height()), Qt::white);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication Application(argc, argv);
    QWidget Window;
    Window.resize(312, 405);
    TStrip Strip(&Window);
    Strip.setAttribute(Qt::WA_OpaquePaintEvent);
    Strip.setGeometry(50, 340, BarWidth, BarHeight);
    Window.show();
    QTimer Step;
    QObject::connect(&Step, &QTimer::timeout, [&Strip] {
        Strip.Edge = Strip.Edge > 2 ? Strip.Edge - 2 : BarWidth;
        Strip.repaint(QRect(Strip.Edge, 0, 2, BarHeight));
    });
    Step.start(StepMs);
    return Application.exec();
}
