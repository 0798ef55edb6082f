#pragma once

#include "widgets/general/strip/item_scroll_physics.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ItemScrollController;

// The room an item of the strip is given: from `ItemScrollController::unit` up to the item
// width across, and the strip's own height limits.
struct ItemConstraints
{
    double minWidth = 0;
    double maxWidth = 0;
    int minHeight = 0;
    int maxHeight = 0;
};

// A horizontal strip of equal items, endless to the right, that always comes to rest on whole
// items (see `ItemScrollController`). Only the items in view exist as widgets; they are placed
// by arithmetic on their index. The user drags it with the mouse or touch, flings it, or turns
// the wheel by one item a notch. By the keyboard it is one stop of Tab with the arrows among its
// items (`ArrowGroup`); an item the keyboard reaches comes whole into view, and an arrow past the
// items in view brings in the next.
class ItemListView : public QWidget
{
    Q_OBJECT
public:
    using ItemBuilder =
        std::function<QWidget *(QWidget *context, int index, const ItemConstraints &constraints)>;

    ItemListView(ItemScrollController *controller, ItemBuilder itemBuilder,
                 QWidget *parent = nullptr);
    ~ItemListView() override;

    ItemScrollController *controller() const { return m_controller; }
    const ItemScrollPhysics &physics() const { return *m_physics; }

    // The item's widget while it is (partly) in view.
    QWidget *itemWidget(int index) const { return m_items.value(index); }
    QList<int> builtIndexes() const { return m_items.keys(); }
    // Builds every item in view anew (the owner's data changed).
    void rebuild();

    // Lets go of a movement at the current offset with `velocity` (pixels per second toward
    // larger offsets): the strip settles on whole items from there.
    void release(double velocity);
    bool isSettling() const { return m_spring.has_value(); }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The index of the item that is or holds `view`; -1 for none.
    int indexOf(const QWidget *view) const;
    void layoutItems();
    void stopSettling();
    void step();
    void dragTo(double x);

    QPointer<ItemScrollController> m_controller;
    ItemBuilder m_itemBuilder;
    std::shared_ptr<ItemScrollPhysics> m_physics;
    QMap<int, QWidget *> m_items;
    double m_builtExtent = 0;

    // Dragging: where the press began, the offset then, and recent points for the velocity.
    std::optional<double> m_pressX;
    double m_pressOffset = 0;
    bool m_dragging = false;
    QList<std::pair<qint64, double>> m_trail;
    QElapsedTimer m_clock;

    std::optional<ItemScrollSpring> m_spring;
    bool m_inStep = false;
    QElapsedTimer m_springClock;
    QTimer m_ticker;
};
