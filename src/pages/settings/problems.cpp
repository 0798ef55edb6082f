/*
 * Lays out a heading in a scrolling, titled frame and registers the settings entry whose route
 * builds the page. The frame is made a child of the page and fills it without margins, so the only
 * inset is the one of the inner column.
 */
#include "pages/settings/problems.h"

#include "pages/settings/setting_data.h"
#include "pages/settings/settings_page_frame.h"
#include "utils/settings/settings.h"
#include "widgets/general/menu/menu_section_title.h"
#include "widgets/view/provider.h"

#include <QVBoxLayout>

Problems::Problems(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("Problems"));
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(12, 6, 12, 12);
    rows->setSpacing(0);
    rows->addWidget(new MenuSectionTitle(QStringLiteral("Send Information for debuggings")));
    // Takes up the spare height, so the heading stays at the top.
    rows->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Problems"),
                                    SettingsPageFrame::scrolling(column), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void Problems::refresh()
{
    // The page follows the preferences, though nothing on it reads them yet.
    Provider::of<Settings>(this);
}

void Problems::init()
{
    // The outer function ignores its widget; the inner one builds a new page under the context it
    // receives.
    SettingData::create(QStringLiteral("Problems"), {.pageRoute = [](QWidget *) {
                            return SettingPageRoute{
                                [](QWidget *context) { return new Problems(context); }};
                        }});
}
