/*
 * Builds the column of "System" switches from the provided `Settings` and writes the taps back to
 * it. `refresh` drops the old rows, reads the settings and builds a fresh set, so the switches
 * show what the settings say and not what was tapped. The alarm row comes from `silenceAlarmRow`
 * inside a one-minute builder; switching it on goes through `askToSilenceAlarm`, which waits for a
 * dialog before it writes. The callbacks hold the settings weakly, as these may be deleted before
 * a tap or an answer arrives.
 */
#include "widgets/general/menu/settings_system_block.h"

#include "framework/detached.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/openers/turn_off_dialog_opener.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/one_minute_builder.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QVBoxLayout>

namespace {

// Both arguments are weak pointers taken by value: the coroutine keeps its own copies while it is
// suspended, and either object may be deleted before the dialog is answered.
QCoro::Task<void> askToSilenceAlarm(QPointer<Settings> settings, QPointer<QWidget> context)
{
    // Held across the wait: a test may put another opener in meanwhile.
    const std::shared_ptr<TurnOffDialogOpener> opener = TurnOffDialogOpener::instance();
    if (!opener)
        co_return;
    const std::optional<TurnOffDialogAnswer> answer = co_await opener->ask(context);
    // The settings may be gone after the wait, there may be no answer, or the answer may not be to
    // turn off. In each case nothing is written and the alarm stays as it was.
    if (!settings || !answer || !answer->off)
        co_return;
    settings->setSilenceAlarm(true, answer->until);
}

} // namespace

SettingsSystemBlock::SettingsSystemBlock(QWidget *context, QWidget *parent)
    : WatchingWidget(parent), m_context(context), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

// `settings` must not be null here, because its values are read at once; only the switch's
// callback checks it again.
QWidget *SettingsSystemBlock::silenceAlarmRow(Settings *settings, QWidget *context)
{
    QPointer<Settings> held(settings);
    QPointer<QWidget> where(context);
    auto *label = new QWidget;
    auto *lines = new QVBoxLayout(label);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(new StyledText(QStringLiteral("Silence alarm")));
    const bool on = settings->silenceAlarm();
    const std::optional<QDateTime> until = settings->silenceAlarmUntil();
    // The second line needs both values: a silence without an end time shows the title alone.
    if (on && until) {
        TextStyle small;
        small.fontSize = SettingsMenuRow::untilFontSize;
        small.italic = true;
        auto *second =
            new StyledText(QStringLiteral("Until ") + DateTimeEx::shortTime(*until), small);
        second->setObjectName(QStringLiteral("silenceUntil"));
        lines->addWidget(second);
    }
    return SettingsMenuRow::onOffSwitch(label, on, [held, where](bool value) {
        if (!held)
            return;
        // Switching on leaves the setting unchanged until the dialog is answered, while switching
        // off is written at once.
        if (value)
            detached(askToSilenceAlarm(held, where), QStringLiteral("Silencing the alarm"));
        else
            held->setSilenceAlarm(false);
    });
}

void SettingsSystemBlock::refresh()
{
    // Falls back to the block itself when no context was given or the given one has been deleted.
    QWidget *lookup = m_context ? m_context.data() : this;
    Settings *settings = Provider::of<Settings>(lookup);
    if (lookup != this)
        watcher().watch(settings);
    // One of its switches asked for this build, in its own tap.
    RetiredViews::retire(m_rows);
    // Cleared before the check for settings, so that without them the block holds no rows and the
    // next refresh does not retire the same ones again.
    m_rows = nullptr;
    if (!settings)
        return;
    QPointer<Settings> held(settings);
    auto *rows = new QWidget(this);
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(SettingsMenuRow::title(QStringLiteral("System")));
    column->addWidget(SettingsMenuRow::onOffSwitch(QStringLiteral("Show verbose time"),
                                                   settings->showVerboseTime(), [held](bool value) {
                                                       if (held)
                                                           held->setShowVerboseTime(value);
                                                   }));
    column->addWidget(SettingsMenuRow::onOffSwitch(QStringLiteral("Remove old notifications"),
                                                   settings->removeOldNotifications(),
                                                   [held](bool value) {
                                                       if (held)
                                                           held->setRemoveOldNotifications(value);
                                                   }));
    QPointer<QWidget> self(this);
    // The builder runs again after this refresh has returned, so it checks the settings each time
    // and gives an empty widget once they are gone. The dialog gets the block as its place, not a
    // row, because rows are replaced while the block stays.
    column->addWidget(new OneMinuteBuilder([held, self](QWidget *, const QDateTime &) -> QWidget * {
        if (!held)
            return new QWidget;
        return silenceAlarmRow(held, self);
    }));
    column->addWidget(SettingsMenuRow::onOffSwitch(QStringLiteral("Full Screen"),
                                                   settings->fullScreen(), [held](bool value) {
                                                       if (held)
                                                           held->setFullScreen(value);
                                                   }));
    m_column->addWidget(rows);
    m_rows = rows;
}
