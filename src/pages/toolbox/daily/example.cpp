/*
 * Registers a toolbox tool whose page puts a default-built time view into a titled settings frame.
 * The view is created in the initialiser list because the frame takes it as its body, and the
 * outer layout adds no margins.
 */
#include "pages/toolbox/daily/example.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "widgets/calendar/time_view/time_view.h"

#include <QVBoxLayout>

namespace toolbox::daily {

void init()
{
    ToolboxData::create(QStringLiteral("Daily View Example"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new Example(context); }};
    });
}

Example::Example(QWidget *parent) : QWidget(parent), m_timeView(new TimeView)
{
    setObjectName(QStringLiteral("DailyViewExample"));
    m_frame = new SettingsPageFrame(QStringLiteral("Daily View Example"), m_timeView, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

} // namespace toolbox::daily
