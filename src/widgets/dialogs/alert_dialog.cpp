/*
 * Builds an alert as one column: an optional title and the content in a padded body, then an
 * optional row of buttons. The two constructors taking a message wrap it in a text view and
 * delegate to the one taking a content view, which does all the layout. The widget paints its own
 * rounded surface behind them.
 */
#include "widgets/dialogs/alert_dialog.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

StyledText *AlertDialog::messageText(const QString &message)
{
    auto *text = new StyledText(message);
    text->setRole(TextRole::titleMedium);
    text->setWordWrap(true);
    return text;
}

AlertDialog::AlertDialog(const QString &message, const QList<QWidget *> &actions, QWidget *parent)
    : AlertDialog(std::nullopt, messageText(message), actions, parent)
{
    // The cast holds because the content passed on was made by `messageText`. The member is set
    // here, since a delegating constructor can initialise no members itself.
    m_message = static_cast<StyledText *>(m_content);
}

AlertDialog::AlertDialog(const QString &title, const QString &message,
                         const QList<QWidget *> &actions, QWidget *parent)
    : AlertDialog(std::optional<QString>(title), messageText(message), actions, parent)
{
    m_message = static_cast<StyledText *>(m_content);
}

AlertDialog::AlertDialog(const std::optional<QString> &title, QWidget *content,
                         const QList<QWidget *> &actions, QWidget *parent)
    : WatchingWidget(parent), m_content(content), m_actions(actions)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title gap stands only between two items, so a dialog without a title has no gap above
    // its content.
    auto *body = new QVBoxLayout;
    body->setContentsMargins(contentPadding);
    body->setSpacing(titleGap);
    if (title) {
        m_title = new StyledText(*title);
        m_title->setObjectName(QStringLiteral("title"));
        m_title->setRole(TextRole::titleLarge);
        m_title->setWordWrap(true);
        m_title->setAccessibleName(*title);
        body->addWidget(m_title);
        setAccessibleName(*title);
    }
    body->addWidget(m_content);
    column->addLayout(body);
    // Without actions no row is added, not even its padding. With them, 24 below the content and 8
    // above the buttons leave 32 between the two.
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
    // The colour is looked up on each paint, so a repaint is enough to show another theme.
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::dialog));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
