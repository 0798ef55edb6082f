/*
 * Shows the platform's cookies as centred text lines on a toolbox page. The lines are built once,
 * while the page is constructed, so a cookie set later appears only when the page is opened again.
 */
#include "pages/toolbox/cookies/example_page.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/platform/platform_version_base.h"
#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

namespace toolbox::cookies {

void init()
{
    ToolboxData::create(QStringLiteral("Cookies"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("cookie_test")});
}

QStringList ExamplePage::linesOf(const QMap<QString, QString> &cookies)
{
    QStringList lines;
    // A QMap iterates in key order, so the lines come sorted by name: b=2 and a=1 give "a: 1",
    // then "b: 2".
    for (auto it = cookies.begin(); it != cookies.end(); ++it)
        lines << it.key() + QStringLiteral(": ") + it.value();
    return lines;
}

ExamplePage::ExamplePage(QWidget *parent)
    : QWidget(parent), m_lines(linesOf(PlatformVersionBase::getCookies()))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    // This stretch and its twin after the loop share the spare height, which keeps the lines in
    // the middle.
    layout->addStretch(1);
    for (const QString &line : std::as_const(m_lines)) {
        auto *text = new StyledText(line);
        text->setRole(TextRole::bodyLarge);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    }
    layout->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("WORK"), column, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

} // namespace toolbox::cookies
