// The yardstick of the cold-start measurement: an empty frameless window that paints once and
// quits after that frame, the least a Qt Widgets program does to put a window on screen.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class EmptyWindow : public QWidget
{
public:
    EmptyWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (!m_painted) {
            m_painted = true;
            // Quit on the turn after the painted frame, as the client does.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}
