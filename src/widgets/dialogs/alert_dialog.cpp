#include "widgets/dialogs/alert_dialog.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

AlertDialog::AlertDialog(const QString &message, const QList<QWidget *> &actions, QWidget *parent)
    : WatchingWidget(parent), m_message(new StyledText(message)), m_actions(actions)
{
    m_message->setRole(TextRole::titleMedium);
    m_message->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(contentPadding);
    body->addWidget(m_message);
    column->addLayout(body);
    if (!actions.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(actionsPadding, actionsPadding, actionsPadding, actionsPadding);
        row->setSpacing(8);
        row->addStretch(1);
        for (QWidget *action : actions)
            row->addWidget(action);
        column->addLayout(row);
    }
}

QRect AlertDialog::placeIn(const QRect &area) const
{
    return placeDialog(this, area);
}

void AlertDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::dialog));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
