#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QTimer>

#include <functional>
#include <vector>

// A scrolling column of rows that builds only what shows. The owner names its rows by keys, top
// to bottom, and builds a row's view when the column asks (`Builder`, the view made as a child
// of the parent it is given). The column measures each built row at its width and keeps the
// height; rows never built count as the mean of the measured ones. It builds the rows that come
// into view, places them by those heights, builds the rows within `aheadScreens` view heights
// of the view while the application is idle (a few per turn of the event loop; each shown once
// out of view there, so the frame that scrolls it in only places and paints it), and drops the
// views further away than `keepScreens`: what the column holds grows with what shows, not with
// its rows.
//
// New rows at either end leave the others' views and heights as they were. Whatever changes
// (rows added, a row measured anew, another width), the rows in view stay where they are on
// the screen, or at the end while the column stands at its end; a column with too few rows to
// fill it shows them at the top. `endPadding` is room below the last row for what floats over
// the column's bottom (the chat input line), which covers that much of the view.
//
// Where the keyboard goes in a row (Tab onto one of its controls) comes wholly into view, above
// what floats over the bottom: the control, or the part of it the keyboard stands on when it
// tells one (`Qt::ImCursorRectangle`: a chat bubble's button it paints itself). A control that
// moves the keyboard among parts of its own asks again after each move (`showKeyboard`). Tab
// past the last row in view, or Shift+Tab past the first, goes on to the next row out of view,
// which comes into view, before the keyboard leaves the column: it reaches every row, as the
// wheel does.
class LazyColumn : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using Key = const void *;
    using Builder = std::function<QWidget *(Key key, QWidget *parent)>;

    static constexpr double aheadScreens = 1;
    static constexpr double keepScreens = 2;
    // Rows built or dropped ahead in one turn of the event loop.
    static constexpr int aheadPerTurn = 3;
    // The height counted for a row before any was measured.
    static constexpr int firstEstimate = 80;

    explicit LazyColumn(Builder builder, QWidget *parent = nullptr);
    ~LazyColumn() override;

    // The rows, top to bottom; keys are unique. Rows whose key stays keep their view and height.
    void setRows(const QList<Key> &keys);
    // The row is measured again when it next shows (its view changed while hidden, say); a row
    // without a view counts as unmeasured.
    void remeasure(Key key);

    // The height counted for a row before any was measured at the column's width, from that
    // width: a column whose rows' height follows from its width builds no more rows than show
    // (without, `firstEstimate`).
    void setEstimate(std::function<int(int width)> estimate);

    int endPadding() const { return m_endPadding; }
    void setEndPadding(int padding);

    int count() const { return int(m_rows.size()); }
    Key keyAt(int index) const { return m_rows[size_t(index)].key; }
    int indexOf(Key key) const { return m_index.value(key, -1); }
    // The row's view while it is built, else null.
    QWidget *viewAt(int index) const;
    int builtCount() const;
    // The row's top within the column's content.
    int rowTop(int index) const;
    int contentHeight() const;
    // Whether the row shows now, wholly or in part.
    bool isShown(int index) const;

    // Whether rows around the view wait to be built, or views far from it to be dropped.
    bool workPending() const { return m_ahead.isActive(); }

    // Scrolls where the keyboard stands in the focused row (see above) wholly into view.
    void showKeyboard();

    bool isAtEnd() const;
    void scrollToEnd();
    // Scrolls so the row's top stands at the top of the view (as far as the content allows).
    void scrollToRow(int index);

protected:
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Row
    {
        Key key;
        // The last measured height, -1 while never measured.
        int height = -1;
        // The width `height` was measured at.
        int width = -1;
        QWidget *view = nullptr;
    };
    // What stays put on the screen through a change: the end, or a row's top.
    struct Anchor
    {
        bool end = true;
        Key key = nullptr;
        int offset = 0;
    };

    Anchor anchorNow() const;
    void layOut(const Anchor &anchor);
    void layOutOnce(const Anchor &anchor);
    int heightOf(const Row &row) const;
    int meanHeight() const;
    void computeTops();
    int valueFor(const Anchor &anchor) const;
    // The rows that meet the band [top, bottom) of the content, as first and one past last.
    std::pair<int, int> rowsIn(int top, int bottom) const;
    bool measure(Row &row);
    void build(Row &row);
    void warm(Row &row, bool above);
    void drop(Row &row);
    void noteHeight(const Row &row, int sign);
    void workAhead();
    void scheduleAhead();
    // Scrolls where the keyboard stands in the row holding `focus` (it moved there) wholly
    // into view.
    void showFocused(QWidget *focus);
    // Scrolls the band from `from` to `to` of row `index` (from the row's top) wholly into
    // the view less what floats over its bottom.
    void showSpan(int index, int from, int to);
    // The row whose view is or holds `widget`, -1 for none.
    int rowHolding(const QWidget *widget) const;
    // Puts the controls of the rows shown, top to bottom, in the Tab key's order.
    void chainShown(int first, int last);

    Builder m_builder;
    std::function<int(int width)> m_estimate;
    std::vector<Row> m_rows;
    QHash<Key, int> m_index;
    // The top of each row and, last, the end of the rows.
    std::vector<int> m_tops{0};
    int m_width = -1;
    int m_endPadding = 0;
    // Sum and number of the heights measured at the current width.
    qint64 m_measuredSum = 0;
    int m_measuredCount = 0;
    bool m_stickToEnd = true;
    bool m_laying = false;
    bool m_layOutAgain = false;
    QTimer m_ahead;
    // The views of the rows shown when the Tab order was last set, top to bottom.
    QList<QWidget *> m_chained;
};
