/*
 * Lays out a dialog's content in a container, with a header row above it when the options ask for
 * an icon, a title or a close button. The measures, text style and corner radius come from the
 * shared dialog card style, and the card paints the rounded surface itself. The close button goes
 * through the dialog host, as it is the host that shows the card.
 */
#include "widgets/dialogs/dialog_card.h"

#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_container.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/control_styles.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

DialogCard::DialogCard(QWidget *child, Options options, QWidget *parent)
    : WatchingWidget(parent), m_child(child)
{
    const ControlStyle &style = ControlStyles::dialogCard();
    const bool header = options.icon || options.title || options.showClose;
    const QMargins &boxPadding = style.padding;
    // With no header the child goes straight into the container; otherwise header, content and
    // bottom gap are stacked in a column that takes the child's place there.
    if (!header) {
        m_container = new DialogContainer(child, boxPadding, options.width);
    } else {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_header = makeHeader(options);
        layout->addWidget(m_header);
        // A header may stand alone: a null child adds no content row.
        if (child) {
            // Only the content gives way when the window is short (down to what it needs at
            // least: a scrolling content then scrolls); the header and the gap keep theirs.
            auto *content = new QWidget;
            auto *contentLayout = new QVBoxLayout(content);
            contentLayout->setContentsMargins(boxPadding.left(), 0, boxPadding.right(), 0);
            contentLayout->setSpacing(0);
            contentLayout->addWidget(child);
            layout->addWidget(content, 1);
        }
        layout->addSpacing(boxPadding.bottom());
        m_container = new DialogContainer(column, boxPadding, options.width);
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_container);
    // The card takes over the container's limit, so the painted surface grows no wider than what
    // it holds.
    setMaximumWidth(m_container->maxWidth());
}

QWidget *DialogCard::makeHeader(const Options &options)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(headerGap, 12, headerGap, headerGap);
    layout->setSpacing(0);
    if (options.icon) {
        m_icon = options.icon;
        m_icon->setFixedSize(iconBox, iconBox);
        // Comes on top of the row's left margin, so an icon starts two header gaps from the edge,
        // while a title without an icon starts one gap from it.
        layout->addSpacing(headerGap);
        layout->addWidget(m_icon, 0, Qt::AlignVCenter);
        layout->addSpacing(headerGap);
    }
    if (options.title) {
        const ControlStyle &style = ControlStyles::dialogCard();
        m_title = new StyledText(*options.title, style.text);
        m_title->setRole(style.textRole);
        m_title->setWordWrap(true);
        layout->addWidget(m_title, 1, Qt::AlignVCenter);
    } else {
        // Takes the room a title would fill, which keeps the close button at the end of the row.
        layout->addStretch(1);
    }
    if (options.showClose) {
        // The button's callback holds a guarded pointer, which turns null when the card is
        // destroyed, so a late call does nothing.
        QPointer<DialogCard> card(this);
        m_close = PillBox::icon(new SvgPictureView(IconsWidgets::close().svg()), closeSize,
                                std::nullopt, [card] {
                                    if (card)
                                        DialogHost::close(card);
                                });
        // Not just "Close": the window's own close button is beside it in the tree.
        m_close->setAccessibleName(QStringLiteral("Close the dialog"));
        layout->addSpacing(headerGap);
        layout->addWidget(m_close, 0, Qt::AlignVCenter);
        layout->addSpacing(headerGap);
    }
    return row;
}

QRect DialogCard::placeIn(const QRect &area) const
{
    // The same gap is asked for on all four sides, so the card keeps off the top and bottom of the
    // window too.
    return placeDialog(this, area, QMargins(windowGap, windowGap, windowGap, windowGap));
}

void DialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::dialog));
    const double radius = ControlStyles::dialogCard().radius;
    // Fills the whole widget, which the container covers edge to edge because the outer layout has
    // no margins.
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
