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
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(contentPadding);
    m_body->setSpacing(titleGap);
    m_body->addWidget(m_message);
    column->addLayout(m_body);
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

void AlertDialog::setTitle(const QString &title)
{
    if (!m_title) {
        m_title = new StyledText;
        m_title->setRole(TextRole::titleLarge);
        m_title->setWordWrap(true);
        m_body->insertWidget(0, m_title);
        m_message->setRole(TextRole::bodyLarge);
    }
    m_title->setText(title);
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
