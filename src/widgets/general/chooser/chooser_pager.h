#pragma once

#include "widgets/view/page_controller.h"

#include <QElapsedTimer>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

// A horizontal strip of pages, each `pageFraction` of its width, that starts at page 0, has no
// last page and comes to rest on whole pages: the centred page sits in the middle with its
// neighbours beside it. The user drags or flings it; `pageChanged` reports each new centred page
// (also during a drag or a programmatic move). Only the pages in view exist as widgets.
class ChooserPager : public QWidget
{
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget *(QWidget *context, int page)>;

    // How the strip takes part in the pointer's work besides its own drags.
    struct Behaviour
    {
        // The page on each side of those in view is built too, so a swipe finds it ready.
        bool buildNeighbours = false;
        // Presses on the pages drag the strip (off when the pages scroll themselves and hand
        // their sideways drags over through `dragBy` and `letGo`).
        bool dragFromPages = true;
        // A vertical wheel turns pages too (off when the pages scroll vertically).
        bool verticalWheel = true;
    };
    // The calendar's day pager: neighbours built, pages that scroll vertically and hand their
    // sideways drags over, only a horizontal wheel turns pages.
    static constexpr Behaviour dayPages() { return {true, false, false}; }

    ChooserPager(int initialPage, double pageFraction, PageBuilder builder,
                 QWidget *parent = nullptr);
    ChooserPager(int initialPage, double pageFraction, PageBuilder builder, Behaviour behaviour,
                 QWidget *parent = nullptr);
    ~ChooserPager() override;

    PageController &pageController() { return m_controller; }
    const Behaviour &behaviour() const { return m_behaviour; }
    int centredPage() const { return m_centred; }
    double pageWidth() const { return width() * m_fraction; }
    QWidget *pageWidget(int page) const { return m_pages.value(page); }
    QList<QWidget *> pageWidgets() const { return m_pages.values(); }

    // Makes every page anew (what they show changed shape).
    void rebuild();

    // Drags the strip by `dx` pixels (as a drag from the pointer would), then lets go with
    // `velocity` pages per second; for tests and the pointer alike.
    void dragBy(double dx);
    void letGo(double velocityPages);

Q_SIGNALS:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePages();

    PageController m_controller;
    double m_fraction;
    PageBuilder m_builder;
    Behaviour m_behaviour;
    QMap<int, QWidget *> m_pages;
    int m_centred;

    std::optional<double> m_pressX;
    double m_lastX = 0;
    bool m_dragging = false;
    QList<std::pair<qint64, double>> m_trail;
    QElapsedTimer m_clock;
};
