#pragma once

#include <QAbstractScrollArea>
#include <QMap>
#include <QMargins>

#include <functional>

// A vertical list of `count` rows of one height with a thin divider line between rows, inside
// `padding`. Only the rows in view (and one on each side) exist as views: the owner's builder
// makes a row when it scrolls into view and the list drops it when it has left, so a list of
// hundreds of rows costs what its visible rows cost. The row height is what the first built
// row asks for at the list's width, measured again when a row asks for another size (a new
// text scale).
class LazyRowList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget *(QWidget *context, int index)>;

    static constexpr int dividerThickness = 1;

    LazyRowList(int count, RowBuilder builder, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setPadding(QMargins padding);
    const QMargins &padding() const { return m_padding; }
    int rowHeight() const { return m_rowHeight; }

    // The view of row `index` while it exists, else null.
    QWidget *rowWidget(int index) const { return m_rows.value(index); }
    // The indexes of the rows that exist, top first.
    QList<int> builtRows() const { return m_rows.keys(); }
    // Scrolls so that row `index` stands at the top (as far as the list goes).
    void scrollToRow(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutRows();
    void placeRows();
    void measure();
    QWidget *build(int index);
    int rowTop(int index) const;
    void paintDividers();

    int m_count;
    RowBuilder m_builder;
    QMargins m_padding;
    int m_rowHeight = 0;
    QMap<int, QWidget *> m_rows;
    bool m_layingOut = false;
    bool m_again = false;
};
