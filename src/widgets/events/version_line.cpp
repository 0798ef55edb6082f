/*
 * Shows the running version as a tappable label and, on a tap, runs a version check followed by
 * the version dialog. The check is a detached coroutine that may outlast the widget, so it holds
 * only a guarded pointer to it.
 */
#include "widgets/events/version_line.h"

#include "framework/detached.h"
#include "utils/version.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/version_dialog.h"
#include "widgets/general/text/styled_text.h"

#include <QCoroFuture>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The guarded pointer is taken by value, so it lives in the coroutine across the wait. It turns
// null if the line is destroyed meanwhile, and then no dialog opens.
QCoro::Task<> checkVersionThenShow(QPointer<QWidget> context)
{
    Version &version = Version::instance();
    VersionCheckOptions options;
    options.force = true;
    co_await version.check(options);
    if (context)
        showVersionDialog(version, context);
}

} // namespace

VersionLine::VersionLine(QWidget *parent) : InkWell(parent), m_label(new StyledText)
{
    setObjectName(QStringLiteral("versionLine"));
    setInkShape(InkShape::rounded(4));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(m_label);
    m_label->setRole(TextRole::bodySmall);
    // The label covers the line, so it must let presses through to the tap area.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setOnTap([this] { check(); });
}

QString VersionLine::text() const
{
    return m_label->text();
}

void VersionLine::check()
{
    detached(checkVersionThenShow(this), QStringLiteral("Checking the version"));
}

void VersionLine::refresh()
{
    m_label->setText(QStringLiteral("Version ") + Version::instance().displayVersion());
    setAccessibleName(m_label->text());
    InkWell::refresh();
}
