#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Arranges a few items in balanced, centred rows: the fewest rows in which every row fits the
// width, the items dealt out in order, the first rows taking one more when they do not divide
// evenly, each row centred, 6 between neighbours and between rows. When even two items per row
// do not fit, each item takes a row of its own. The height follows the width.
//
// A hidden item takes no place. An item at least as wide as the layout gets a row of its own
// and is cut to the layout's width.
class NiceWrap : public QLayout
{
    Q_OBJECT
public:
    static constexpr int gap = 6;

    // The places of items of the given sizes in a layout `width` wide.
    struct Arrangement
    {
        QList<QRect> rects;
        int rowCount = 0;
        // `width` wide and as high as the rows and the gaps between them.
        QSize size;
    };
    // Ends for any input: no items give no rows; a width of 0 or less gives one item per row.
    static Arrangement arrange(const QList<QSize> &items, int width);

    explicit NiceWrap(QWidget *parent = nullptr);
    ~NiceWrap() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // As wide as all items in one row allow, as high as that row.
    QSize sizeHint() const override;
    // As wide as the widest item, as high as one item per row.
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The shown items and their preferred sizes.
    QList<QLayoutItem *> shownItems() const;
    QList<QSize> sizesOf(const QList<QLayoutItem *> &items) const;
    int marginsWidth() const;
    int marginsHeight() const;

    QList<QLayoutItem *> m_items;
};
