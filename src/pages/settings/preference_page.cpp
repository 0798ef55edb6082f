/*
 * Puts a PreferenceMenu into a scrolling, titled frame that fills the page, and registers a
 * settings entry whose route builds a new page.
 */
#include "pages/settings/preference_page.h"

#include "pages/settings/preference_menu.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/settings_page_frame.h"

#include <QVBoxLayout>

// The menu starts without a parent and reaches the page through the scrolling wrapper and the
// frame, which is a child of this page.
PreferencePage::PreferencePage(QWidget *parent) : QWidget(parent), m_menu(new PreferenceMenu)
{
    setObjectName(QStringLiteral("PreferencePage"));
    m_frame = new SettingsPageFrame(QStringLiteral("Preferences"),
                                    SettingsPageFrame::scrolling(m_menu), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void PreferencePage::init()
{
    SettingData::create(QStringLiteral("Preferences"), {.pageRoute = [](QWidget *) {
                            return SettingPageRoute{
                                [](QWidget *context) { return new PreferencePage(context); }};
                        }});
}
