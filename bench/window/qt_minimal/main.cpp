// The reference of bench/window: the least a Qt Widgets program does to show
// a window of the game window's size, built with the same Qt. With
// KL_BENCH_FIRST_FRAME it ends once its first frame is painted; otherwise it
// stays open, idle, until it is stopped.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {
class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter(this).fillRect(e->rect(), Qt::white);
        if (!painted_ && std::getenv("KL_BENCH_FIRST_FRAME")) QTimer::singleShot(1, qApp, [] { std::_Exit(0); });
        painted_ = true;
    }

private:
    bool painted_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Canvas w;
    w.setFixedSize(550, 361);
    w.show();
    return QApplication::exec();
}
