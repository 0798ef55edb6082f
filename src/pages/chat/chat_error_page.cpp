/*
 * Lays out a fixed page with a title bar and one selectable message, all built in the constructor.
 * Only the title's colour is left to `refresh`, which reads it from the theme again each time it
 * runs.
 */
#include "pages/chat/chat_error_page.h"

#include "pages/chat/chat_page_bar.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

ChatErrorPage::ChatErrorPage(const QString &error, QWidget *parent)
    : WatchingWidget(parent), m_bar(nullptr), m_title(new StyledText(QStringLiteral("Error"))),
      m_text(new StyledText(error))
{
    setObjectName(QStringLiteral("ChatErrorPage"));
    m_title->setRole(TextRole::titleLarge);
    m_title->setObjectName(QStringLiteral("title"));
    m_text->setObjectName(QStringLiteral("error"));
    m_text->setRole(TextRole::bodyLarge);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The content is built on a widget of its own, which `AppContainer` then frames; the outer
    // layout holds just that frame.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new ChatPageBar(m_title, std::nullopt, ChatPageBar::standardTitleSpacing, page);
    column->addWidget(m_bar);
    // This stretch and the equal one below the text share the spare height, which centres the
    // message between the bar and the bottom edge.
    column->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(textInset, 0, textInset, 0);
    middle->addWidget(m_text);
    column->addLayout(middle);
    column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppContainer(page, {}, this));
}

QString ChatErrorPage::error() const
{
    // Read back from the label, which holds the only copy the page keeps.
    return m_text->text();
}

void ChatErrorPage::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    m_title->setTextStyle(TextStyle{}.withColor(theme.color(ColorRole::appBarText)));
    update();
}
