/*
 * Draws a combo box's field by hand and passes a choice on to a callback. The owner fills it with
 * `setItems`, which replaces the items and the shown index with the signals held back; `onChosen`
 * runs from `activated` alone. The field and the list share a font, worked out in `refresh`, and
 * an alignment; the delegate reads the alignment and the row height back from the drop-down.
 * `sizeHint` and `labelRect` must reserve the same arrow and gap, or labels are cut at the hinted
 * width.
 */
#include "widgets/general/controls/drop_down.h"

#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/svg/standard_icons.h"
#include "widgets/view/media_query.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>

namespace {

// The list's rows, each as high as the drop-down asks, their labels standing as the chosen one
// does in the field.
class DropDownDelegate : public QStyledItemDelegate
{
public:
    DropDownDelegate(const DropDown *owner, QObject *parent)
        : QStyledItemDelegate(parent), m_owner(owner)
    {}

    // The label's fractional width is rounded up and the padding added: 50.3 gives 51 + 12 + 12 =
    // 75. The height is the owner's, whatever the font.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QMargins room = ControlStyles::dropDownItem().padding;
        const qreal label = QFontMetricsF(item.font).horizontalAdvance(item.text);
        return QSize(int(std::ceil(label)) + room.left() + room.right(), m_owner->itemHeight());
    }

    // The style draws the row (its hover and selection); the label stands the theme's room in
    // from the list's sides, not the few pixels the style keeps.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString label = item.text;
        // With its text cleared the style draws the row without a label; otherwise the label would
        // appear twice.
        item.text.clear();
        const QWidget *view = item.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
        // The padding is 12 at either side and 0 above and below: a row 100 wide leaves 76 for the
        // label, and a longer one is elided.
        const QRect room = item.rect.marginsRemoved(ControlStyles::dropDownItem().padding);
        const QPalette::ColorGroup group =
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // The view's painter goes on to other rows, so the font and the pen are put back
        // afterwards.
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        painter->drawText(room, int(item.displayAlignment),
                          QFontMetrics(item.font).elidedText(label, Qt::ElideRight, room.width()));
        painter->restore();
    }

protected:
    // Both `sizeHint` and `paint` go through here. The field's alignment gives the horizontal
    // part; vertically the rows are centred.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment =
            (m_owner->labelAlignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    }

private:
    const DropDown *m_owner;
};

} // namespace

DropDown::DropDown(OnChosen onChosen, QWidget *parent)
    : QComboBox(parent), m_onChosen(std::move(onChosen)), m_watcher(this, [this] { refresh(); })
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The drop-down is both parent and owner, so the delegate's pointer to it stays valid as long
    // as the delegate is used.
    setItemDelegate(new DropDownDelegate(this, this));
    // `setCurrentIndex` does not emit `activated`, so a value set by the owner does not come back
    // through `onChosen`.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_onChosen && index >= 0)
            m_onChosen(itemData(index));
    });
    connect(this, &QComboBox::currentIndexChanged, this,
            [this] { notifyAccessibleNameChanged(this); });
}

void DropDown::setItems(const QList<Item> &items, std::optional<int> selected)
{
    // Clearing and refilling move the current index on the way; unblocked, each move would
    // announce a changed name.
    const QSignalBlocker blocker(this);
    clear();
    for (const Item &item : items)
        addItem(item.label, item.value);
    // Qt selects the first item added to an empty combo box, so "none chosen" has to be set as -1.
    // A position out of range counts as none.
    setCurrentIndex(selected && *selected >= 0 && *selected < count() ? *selected : -1);
    // The value is part of the name; the signals that would tell it were held back.
    notifyAccessibleNameChanged(this);
    updateGeometry();
    update();
}

QVariantList DropDown::values() const
{
    QVariantList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemData(i));
    return list;
}

QStringList DropDown::labels() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

// Measures with the font and the room that `paintEvent` draws with, so the result is the text on
// screen.
QString DropDown::shownLabel(int index) const
{
    return fontMetrics().elidedText(itemText(index), Qt::ElideRight, labelRect().width());
}

// For a field 100 wide the label gets 100 - 24 - 4 = 72, and the arrow starts at 76.
QRect DropDown::labelRect() const
{
    const QRect box = rect();
    return QRect(box.left(), box.top(), box.width() - arrowSize - labelGap, box.height());
}

QVariant DropDown::value() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

QString DropDown::accessibleValue() const
{
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

bool DropDown::accessiblePressable() const
{
    return isEnabled() && count() > 0;
}

QWidget *DropDown::accessiblePopup() const
{
    return view();
}

void DropDown::setTextStyle(TextStyle style)
{
    m_style = std::move(style);
    refresh();
}

void DropDown::refresh()
{
    const TextStyle style = CorvaneTheme::of(this).textTheme.bodyMedium().merge(m_style);
    const QFont font = style.font(MediaQuery::of(this).textScaleFactor());
    // Setting a font sends change events, so an unchanged one is skipped. The repaint below
    // happens regardless, since colours may have changed alone.
    if (font != this->font()) {
        setFont(font);
        // The rows are measured and drawn with the view's font, which has to match the field's.
        view()->setFont(font);
    }
    updateGeometry();
    update();
}

void DropDown::setLabelAlignment(Qt::Alignment alignment)
{
    m_labelAlignment = alignment;
    update();
    // The list's viewport is a widget of its own, which the field's `update` does not repaint.
    view()->viewport()->update();
}

void DropDown::setItemHeight(int height)
{
    // The delegate reads this when the view next asks for a row's size.
    m_itemHeight = height;
}

void DropDown::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    // Emits the signal without moving the current index; the owner sets the new value.
    Q_EMIT activated(index);
}

QSize DropDown::sizeHint() const
{
    // The labels' widths with their fractions: a whole-pixel advance is rounded to the
    // nearest pixel, and a label that is a fraction wider than its room is cut.
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // The reverse of `labelRect`: a widest label of 50.3 gives 51 + 4 + 24 = 79, which leaves
    // exactly 51 for the label.
    return QSize(int(std::ceil(widest)) + labelGap + arrowSize,
                 std::max(QFontMetrics(font()).height() + 8, arrowSize + 8));
}

QSize DropDown::minimumSizeHint() const
{
    return sizeHint();
}

// The base class's painting is not called, so the style draws none of its frame or arrow.
void DropDown::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = isEnabled()
                            ? CorvaneTheme::of(this).textTheme.bodyMedium().merge(m_style).colorOr(
                                  theme.color(ColorRole::schemeOnSurface))
                            : theme.color(ColorRole::disabledText);
    const QRect box = rect();
    const QRect arrow(box.right() - arrowSize + 1, box.center().y() - arrowSize / 2, arrowSize,
                      arrowSize);
    // Focus goes before hover: a focused field under the pointer shows the focus wash alone.
    if (hasFocus()) {
        painter.fillRect(box, theme.color(ColorRole::focusWash));
        FocusRing::paint(painter, QRectF(box), theme);
    } else if (underMouse() && isEnabled()) {
        painter.fillRect(box, theme.color(ColorRole::hoverWash));
    }
    if (currentIndex() >= 0) {
        painter.setPen(text);
        painter.setFont(font());
        painter.drawText(labelRect(), int(m_labelAlignment | Qt::AlignVCenter),
                         shownLabel(currentIndex()));
    }
    StandardIcons::arrowDropDown(text).paint(painter, arrow);
    // Drawn last, over the washes, along the field's bottom row of pixels.
    painter.fillRect(QRect(box.left(), box.bottom() - underline + 1, box.width(), underline),
                     theme.color(ColorRole::divider));
}

void DropDown::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // `paintEvent` picks the text colour by the enabled state, so that change calls for a repaint
    // too.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::EnabledChange)
        update();
}
