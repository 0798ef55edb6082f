#include "widgets/dialogs/custom_dialog.h"

#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_container.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QWidget *customDialogContent(QWidget *child, const QList<QWidget *> &actions)
{
    if (actions.isEmpty())
        return child;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (child)
        column->addWidget(child);
    column->addSpacing(CustomDialog::actionsGap);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    for (QWidget *action : actions)
        row->addWidget(action, 0, Qt::AlignVCenter);
    column->addLayout(row);
    return content;
}

} // namespace

CustomDialog::CustomDialog(QWidget *child, Options options, QWidget *parent)
    : WatchingWidget(parent), m_child(child), m_options(std::move(options)),
      m_container(new DialogContainer(
          customDialogContent(child, m_options.actions),
          m_options.padding.value_or(QMargins(12, 16, 12, m_options.actions.isEmpty() ? 16 : 8))))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_container);
    setMaximumWidth(m_container->maxWidth());
}

QMargins CustomDialog::insetFor(int windowWidth) const
{
    if (m_options.width && windowWidth > *m_options.width) {
        const int side = (windowWidth - *m_options.width) / 2;
        return QMargins(side, 0, windowWidth - *m_options.width - side, 0);
    }
    return m_options.insetPadding.value_or(defaultInset);
}

QRect CustomDialog::placeIn(const QRect &area) const
{
    // With a width it is exactly that wide; without one, a dialog with actions takes the whole
    // room, as the row of its actions spans it (a question stands on one line, its buttons at
    // the end); without either it is as wide as its content likes.
    const bool fill =
        m_options.width ? area.width() > *m_options.width : !m_options.actions.isEmpty();
    return placeDialog(this, area, insetFor(area.width()),
                       m_options.alignment.value_or(Qt::AlignCenter), fill);
}

void CustomDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::dialog));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
