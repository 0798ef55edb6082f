/*
 * Assembles the page once in its constructor, a text inside a settings frame that fills the
 * widget; it watches no data and has no refresh step.
 */
#include "pages/calendar_event/event_loading_page.h"

#include "pages/settings/settings_page_frame.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

EventLoadingPage::EventLoadingPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EventLoadingPage"));
    auto *text = new StyledText(QStringLiteral("Loading..."));
    text->setObjectName(QStringLiteral("loading"));
    text->setAlignment(Qt::AlignCenter);
    m_frame = new SettingsPageFrame(QStringLiteral("Loading Event"), text, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}
