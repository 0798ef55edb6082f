#pragma once

#include "widgets/view/accessible_control.h"
#include "widgets/view/in_view_children.h"
#include "widgets/view/page_controller.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// A strip of pages, each `pageFraction` of its length, that starts at page 0, has no last page
// unless given a count, and comes to rest on whole pages: the centred page sits in the middle
// with its neighbours beside it. It runs sideways unless its behaviour makes it vertical (pages
// one above the other, dragged up and down). The user drags or flings it; `pageChanged` reports
// each new centred page (also during a drag or a programmatic move). Only the pages in view
// exist as widgets. Assistive technology is told only of the pages in view: a neighbour built
// ahead, out of sight, is not read out (and is announced when it comes into view), and it takes
// no keys: Tab passes over it until it comes into view.
class ChooserPager : public QWidget, public AccessibleControl
{
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget *(QWidget *context, int page)>;

    // How the strip takes part in the pointer's work besides its own drags.
    struct Behaviour
    {
        // The page on each side of those in view is built too, so a swipe finds it ready. It is
        // built in a later turn of the event loop, one page a turn: the frame that moves the
        // strip builds only what comes into view (a jump builds one page, not three).
        bool buildNeighbours = false;
        // Presses on the pages drag the strip (off when the pages scroll themselves and hand
        // their sideways drags over through `dragBy` and `letGo`).
        bool dragFromPages = true;
        // The wheel turns pages (off where a page is a choice: the date chooser's strips, whose
        // wheel scrolls what they stand in).
        bool wheel = true;
        // A wheel turned across the strip turns pages too (a vertical wheel on a sideways strip;
        // off when the pages scroll vertically).
        bool verticalWheel = true;
        // Which way the pages follow each other.
        Qt::Orientation orientation = Qt::Horizontal;
        // How many pages there are; none for no last page.
        std::optional<int> pageCount;
    };
    // The calendar's day pager: neighbours built, pages that scroll vertically and hand their
    // sideways drags over, only a horizontal wheel turns pages.
    static constexpr Behaviour dayPages()
    {
        Behaviour pages;
        pages.buildNeighbours = true;
        pages.dragFromPages = false;
        pages.verticalWheel = false;
        return pages;
    }
    // The date chooser's strips: a page turns by a drag, a tap or a key, never by the wheel.
    static constexpr Behaviour choicePages()
    {
        Behaviour pages;
        pages.wheel = false;
        return pages;
    }

    ChooserPager(int initialPage, double pageFraction, PageBuilder builder,
                 QWidget *parent = nullptr);
    ChooserPager(int initialPage, double pageFraction, PageBuilder builder, Behaviour behaviour,
                 QWidget *parent = nullptr);
    ~ChooserPager() override;

    PageController &pageController() { return m_controller; }
    const Behaviour &behaviour() const { return m_behaviour; }
    int centredPage() const { return m_centred; }
    // The length of one page along the strip (its width when sideways).
    double pageWidth() const { return extent() * m_fraction; }
    // The last page a move may reach.
    int lastPage() const;
    QWidget *pageWidget(int page) const { return m_pages.value(page); }
    QList<QWidget *> pageWidgets() const { return m_pages.values(); }
    // Whether a built page lies at least partly within the strip.
    bool isPageInView(const QWidget *page) const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Client; }
    bool accessibleChildShown(const QWidget *child) const override;

    // Makes every page anew (what they show changed shape).
    void rebuild();

    // Drags the strip by `dx` pixels along it (as a drag from the pointer would: positive toward
    // the right, or down), then lets go with `velocity` pages per second; for tests and the
    // pointer alike.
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
    // Builds the first missing neighbour of the pages in view, and asks for a turn for the next.
    void buildNeighbour();
    // Tells assistive technology of the pages that came into view or left it.
    void announcePagesInView();
    // Puts `widget`, the view of `page`, in the tab chain after the page before it.
    void placeInTabOrder(int page, QWidget *widget);
    // Lets `page` take the keyboard only while it is among the pages in view (`inView`), not
    // a neighbour built ahead.
    void takeKeysWhileInView(QWidget *page, bool inView);
    bool vertical() const { return m_behaviour.orientation == Qt::Vertical; }
    // The strip's length, and a point's place along it.
    double extent() const { return vertical() ? height() : width(); }
    double along(const QPointF &point) const { return vertical() ? point.y() : point.x(); }
    double clampPage(double page) const;

    PageController m_controller;
    double m_fraction;
    PageBuilder m_builder;
    Behaviour m_behaviour;
    QMap<int, QWidget *> m_pages;
    // A neighbour of the pages in view waits to be built (`buildNeighbour`).
    QTimer m_neighbourTurn;
    bool m_buildingNeighbour = false;
    // The built pages last announced as out of view.
    InViewChildren m_inView;
    int m_centred;

    std::optional<double> m_pressX;
    double m_lastX = 0;
    bool m_dragging = false;
    QList<std::pair<qint64, double>> m_trail;
    QElapsedTimer m_clock;
};
