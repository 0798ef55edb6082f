/*
 * Wraps a ProfileLoginPage in a titled frame that fills the page, and registers the settings entry
 * whose route builds it.
 */
#include "pages/settings/profile_page.h"

#include "pages/settings/profile_login_page.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/settings_page_frame.h"

#include <QVBoxLayout>

// The body is created before the frame and without a parent, so it cannot look upwards for its
// client yet; it does so one event loop turn later.
ProfilePage::ProfilePage(const QString &title, QWidget *parent)
    : QWidget(parent), m_body(new ProfileLoginPage)
{
    setObjectName(QStringLiteral("ProfilePage"));
    m_frame = new SettingsPageFrame(title, m_body, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void ProfilePage::init()
{
    // The row reads "Profile"; the route keeps its old spelling, which links may already use.
    SettingData::create(QStringLiteral("Profile"),
                        {.pageRoute =
                             [](QWidget *) {
                                 return SettingPageRoute{[](QWidget *context) {
                                     // The title is given here again because the page takes its
                                     // title from its caller, not from the entry.
                                     return new ProfilePage(QStringLiteral("Profile"), context);
                                 }};
                             },
                         .route = QStringLiteral("prolfile")});
}
