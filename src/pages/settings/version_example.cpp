#include "pages/settings/version_example.h"

#include "pages/settings/setting_data.h"
#include "pages/settings/settings_page_frame.h"
#include "utils/version.h"
#include "widgets/dialogs/version_dialog.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/view/provider.h"

#include <QTimer>
#include <QVBoxLayout>

VersionExample::VersionExample(QWidget *parent, Version *version)
    : WatchingWidget(parent), m_version(version)
{
    setObjectName(QStringLiteral("VersionExample"));
    auto *body = new QWidget;
    auto *centre = new QVBoxLayout(body);
    m_button = button(QStringLiteral("Show Version Dialog"), [this] { showAgain(); });
    m_button->setObjectName(QStringLiteral("showVersionDialog"));
    centre->addStretch(1);
    centre->addWidget(m_button, 0, Qt::AlignCenter);
    centre->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Version Checker"), body, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

Version *VersionExample::version()
{
    if (!m_version) {
        m_version = Provider::find<Version>(this);
        if (!m_version)
            m_version = &Version::instance();
    }
    return m_version;
}

void VersionExample::showAgain()
{
    m_initial = true;
    watcher().markDirty();
}

void VersionExample::refresh()
{
    Version *check = version();
    watcher().watch(check);
    if (!m_initial)
        return;
    m_initial = false;
    // A moment after the build: the check runs on its own (its failures show in the dialog),
    // and the dialog opens over this page unless one is open already.
    QPointer<VersionExample> self(this);
    QTimer::singleShot(1, this, [self] {
        if (!self || !self->m_version)
            return;
        Version::CheckOptions options;
        options.force = true;
        self->m_version->check(options);
        // Opened from the button, inside the page's frame: the dialog takes the frame's text
        // scale, and the keyboard goes back to the button when it closes.
        showVersionDialog(*self->m_version, self->m_button);
    });
}

void VersionExample::init()
{
    SettingData::create(QStringLiteral("About the Corvane App"), {.pageRoute = [](QWidget *) {
                            return SettingPageRoute{
                                [](QWidget *context) { return new VersionExample(context); }};
                        }});
}
