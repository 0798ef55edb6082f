/*
 * Puts a fixed, centred text into a settings page frame under the given title. The frame takes the
 * text widget in its constructor, so the text is made first; title() reads back from the frame's
 * top bar.
 */
#include "pages/placeholder/not_built_page.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

NotBuiltPage::NotBuiltPage(const QString &title, QWidget *parent)
    : QWidget(parent), m_text(new StyledText(text()))
{
    m_text->setObjectName(QStringLiteral("notBuilt"));
    m_text->setRole(TextRole::titleMedium);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_frame = new SettingsPageFrame(title, m_text, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

QString NotBuiltPage::title() const
{
    return m_frame->topBar()->title();
}
