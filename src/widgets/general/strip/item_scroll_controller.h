#pragma once

#include "widgets/general/strip/item_scroll_view.h"

#include <QObject>
#include <QPointer>

#include <optional>

// The scroll position of an `ItemListView`: a strip of equal items, endless to the right, whose
// item width follows the strip's width so that an odd number of whole items (each at least
// `unit` wide) fills it. Item i lies from i × itemExtent to (i + 1) × itemExtent; offsets are
// kept as numbers, so a strip of day numbers (above eight million) scrolls as well as one of ten
// items. When the width changes, the item that stood in the middle stands there again once the
// change has settled (on the next turn of the event loop).
//
// Until a strip shows it the controller is not attached: jumps do nothing and `view` is worked
// out from the initial index.
class ItemScrollController : public QObject
{
    Q_OBJECT
public:
    static constexpr double unit = 56;

    explicit ItemScrollController(int initialIndex = 0, QObject *parent = nullptr);

    int initialIndex() const { return m_initialIndex; }
    double viewWidth() const { return m_viewWidth; }
    int visibleCount() const { return m_visibleCount; }
    double itemExtent() const { return m_itemExtent; }
    std::optional<ItemScrollView> pendingView() const { return m_pendingView; }

    // The strip's width; see above.
    void setSize(double width);

    // The scroll offset; before a strip shows the controller, where it would start.
    double offset() const { return m_offset; }
    double safeOffset() const;
    ItemScrollView view() const;

    // Puts item `index` in the middle.
    void jumpToCenter(int index);
    // Brings item `index` wholly into view with the least movement; nothing when it is.
    void jumpInView(int index);
    // Moves to `offset` at once (never before item 0), telling the listeners.
    void jumpTo(double offset);

    // The strip showing the items; the controller serves one strip at a time.
    void attach(QObject *strip);
    void detach(QObject *strip);
    bool isAttached() const { return !m_strip.isNull(); }

Q_SIGNALS:
    // The offset or the item width changed.
    void changed();
    // A jump ended; the strip settles on whole items from there.
    void jumped();

private:
    void reanchor();

    int m_initialIndex;
    double m_viewWidth = unit;
    int m_visibleCount = 1;
    double m_itemExtent = unit;
    double m_offset;
    std::optional<ItemScrollView> m_pendingView;
    QPointer<QObject> m_strip;
};
