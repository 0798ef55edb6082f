// The yardsticks of the cold-start measurement: an empty frameless 800 x 600 window that paints
// once and quits after that frame, the least a Qt Widgets program does to put a window on
// screen. Built with CORVANE_FLOOR_STYLED it is the same window in the client's look: the Fusion
// style and the client's font family, with one line of text drawn (so the fonts are loaded, as
// any first screen with text loads them). With CORVANE_FLOOR_STAYS it stays on screen (the
// yardstick of idle memory, bench/team_memory).

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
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
#ifdef CORVANE_FLOOR_STYLED
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Corvane"));
#endif
        if (!m_painted) {
            m_painted = true;
#ifndef CORVANE_FLOOR_STAYS
            // Quit on the turn after the painted frame, as the client does.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
#endif
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef CORVANE_FLOOR_STYLED
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    QApplication::setFont(font);
#endif
    EmptyWindow window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}
