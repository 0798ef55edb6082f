#include "pages/settings/setting_page.h"

#include "pages/settings/setting_data.h"
#include "pages/settings/settings_index.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

SettingPage::SettingPage(const QString &page, QWidget *parent) : QWidget(parent), m_page(page)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (SettingData::isEmpty())
        SettingsIndex::init();
    if (const auto entry = SettingData::find(page)) {
        if (const auto builder = entry->getBuilder(this)) {
            m_content = builder(this);
            m_found = m_content != nullptr;
        }
    }
    if (!m_content) {
        auto *text = new StyledText(notFoundText(page));
        text->setObjectName(QStringLiteral("notFound"));
        text->setAlignment(Qt::AlignCenter);
        m_content = text;
        // No top bar; the page frame stays, since the window has no other title bar to move,
        // close or leave it by.
        layout->addWidget(new AppContainer(text));
        return;
    }
    layout->addWidget(m_content);
}

QString SettingPage::notFoundText(const QString &route)
{
    return QStringLiteral("Cannot find page ") + route;
}
