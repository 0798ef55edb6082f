#pragma once

#include "framework/text_style.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/view_watcher.h"

#include <QComboBox>
#include <QVariant>

#include <functional>
#include <optional>

// A drop-down of a few choices: the chosen item's label and a downward arrow over a thin
// underline, in the theme's colours; a click (or Space, or the arrow keys) opens the list of
// items, each `itemHeight` high. It shows the value it is given and reports a choice through
// `onChosen` (also when the same item is chosen again); the owner gives it the new value. With
// no value chosen the field is empty.
//
// Assistive technology reads it as a combo box named by what it chooses for (its
// accessibleName(), "Bo") and the value it shows: "Bo: Required", told anew when the value
// changes; "press" opens the list, which it tells as its child.
class DropDown : public QComboBox, public AccessibleControl
{
    Q_OBJECT
public:
    struct Item
    {
        QString label;
        QVariant value;
    };
    using OnChosen = std::function<void(const QVariant &)>;

    static constexpr int defaultItemHeight = 48;
    static constexpr int arrowSize = 24;
    // Between the label and the arrow.
    static constexpr int labelGap = 4;
    static constexpr int underline = 1;

    explicit DropDown(OnChosen onChosen, QWidget *parent = nullptr);

    // Replaces the items; `selected` is the position of the shown one, none for none.
    void setItems(const QList<Item> &items, std::optional<int> selected);
    // The values of the items, in order.
    QVariantList values() const;
    QStringList labels() const;
    // The label of the item at `index` as the field draws it at its present width: whole, or
    // cut with an ellipsis where it does not fit.
    QString shownLabel(int index) const;
    // The shown value; invalid when none is chosen.
    QVariant value() const;

    // The label's style over the theme's body text; it follows the text scale.
    void setTextStyle(TextStyle style);

    // Where the label stands between the left edge and the arrow (left unless set).
    void setLabelAlignment(Qt::Alignment alignment);
    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }

    // As a user's choice of the item at `index` (tests, keyboard shortcuts).
    void choose(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    QString accessibleValue() const override;
    bool accessiblePressable() const override;
    void accessiblePress() override { showPopup(); }
    QWidget *accessiblePopup() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    // Where the chosen item's label stands: left of the arrow, clear of it.
    QRect labelRect() const;

    OnChosen m_onChosen;
    TextStyle m_style;
    Qt::Alignment m_labelAlignment = Qt::AlignLeft;
    int m_itemHeight = defaultItemHeight;
    ViewWatcher m_watcher;
};
