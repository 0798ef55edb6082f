/*
 * Puts a `DisplayMenu` into a scrolling settings frame titled "Display" and registers the page
 * under that same name.
 */
#include "pages/settings/display_page.h"

#include "pages/settings/display_menu.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/settings_page_frame.h"

#include <QVBoxLayout>

DisplayPage::DisplayPage(QWidget *parent) : QWidget(parent), m_menu(new DisplayMenu)
{
    setObjectName(QStringLiteral("DisplayPage"));
    m_frame = new SettingsPageFrame(QStringLiteral("Display"), SettingsPageFrame::scrolling(m_menu),
                                    this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void DisplayPage::init()
{
    // The page is made only when the inner builder runs, with the given context as its parent.
    SettingData::create(QStringLiteral("Display"), {.pageRoute = [](QWidget *) {
                            return SettingPageRoute{
                                [](QWidget *context) { return new DisplayPage(context); }};
                        }});
}
