#pragma once

#include <QLayout>
#include <QList>

// Lays items out left to right and starts a new line where the next item does not fit, each
// line as high as its tallest item with the items centred in it. An item wider than the layout
// takes a line of its own, cut to the width. Hidden items take no place. The height follows
// the width.
class FlowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 0, int lineSpacing = 0);
    ~FlowLayout() override;

    // The places of items of the given sizes in a layout `width` wide, and the height used.
    static QList<QRect> arrange(const QList<QSize> &items, int width, int spacing, int lineSpacing,
                                int *height = nullptr);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QSize> itemSizes() const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
    int m_lineSpacing;
};
