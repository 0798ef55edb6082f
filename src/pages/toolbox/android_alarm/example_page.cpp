/*
 * Registers a toolbox entry, and builds its page: a single line of text in the frame that settings
 * pages share.
 */
#include "pages/toolbox/android_alarm/example_page.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/version.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

namespace toolbox::android_alarm {

void init()
{
    // The entry's name is singular while the page's title further down is plural; the two strings
    // are set separately.
    ToolboxData::create(QStringLiteral("Android Timed Background Task"),
                        [](QWidget *) {
                            // The route carries a builder, so the page is made only when that is
                            // called, with the given context as its parent.
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.shouldShow = [] { return Version::isAndroid; }});
}

ExamplePage::ExamplePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AndroidAlarmExample"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    auto *text = new StyledText(QStringLiteral("This example only functions on Android"));
    text->setRole(TextRole::bodyLarge);
    text->setWordWrap(true);
    column->addWidget(text);
    // Takes the spare height, so that the text stays at the top.
    column->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Android Timed Background Tasks"), body, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

} // namespace toolbox::android_alarm
