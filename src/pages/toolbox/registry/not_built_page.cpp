/*
 * Shows a fixed message in a settings frame titled with a tool's name, and registers such a page
 * for a given name.
 */
#include "pages/toolbox/registry/not_built_page.h"

#include "pages/settings/settings_page_frame.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

NotBuiltPage::NotBuiltPage(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NotBuiltPage"));
    // The class name is needed: the local `text` hides the static method of that name from here
    // on.
    auto *text = new StyledText(NotBuiltPage::text());
    text->setObjectName(QStringLiteral("notBuilt"));
    text->setRole(TextRole::titleMedium);
    text->setAlignment(Qt::AlignCenter);
    m_frame = new SettingsPageFrame(name, text, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void NotBuiltPage::init(const QString &name, ToolboxData::Options options)
{
    // Both lambdas copy the name, as they run after `init` has returned.
    ToolboxData::create(
        name,
        [name](QWidget *) {
            return ToolPageRoute{
                [name](QWidget *context) { return new NotBuiltPage(name, context); }};
        },
        std::move(options));
}
