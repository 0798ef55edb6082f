/*
 * Shows a column of switches over boolean settings, with a tappable version label fixed below the
 * scrolled part. The constructor lays out the lasting frame once; `refresh` then looks up the
 * settings, adjusts the width to the text scale and has `rebuild` replace the block of rows. A
 * switch writes to the settings through the member pointers of its table entry, after
 * `changeToCustom` has seen to the filter. The handlers leave the rows as they are, since the new
 * state reaches them through the next build.
 */
#include "widgets/calendar/menus/calendar_options_menu.h"

#include "utils/settings/event_settings_data.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/dialogs/version_dialog.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/scroll/column_fit.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query_ex.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Ties a label to the getter and setter of one flag through member pointers, so a single loop
// builds the switches and a further option takes one more line in the table.
struct OptionRow
{
    const char *label;
    bool (Settings::*get)() const;
    void (Settings::*set)(bool);
};

// The options the cards follow, in the order the drawer lists them.
const OptionRow optionRows[] = {
    {"Project", &Settings::showProject, &Settings::setShowProject},
    {"Attendees photos", &Settings::showAttendeePictures, &Settings::setShowAttendeePictures},
    {"Attendees names", &Settings::showAttendees, &Settings::setShowAttendees},
    {"Duration", &Settings::showDuration, &Settings::setShowDuration},
    {"Entire agenda", &Settings::showEntireAgenda, &Settings::setShowEntireAgenda},
    {"Entire memo", &Settings::showEntireMemo, &Settings::setShowEntireMemo},
    {"Location", &Settings::showLocation, &Settings::setShowLocation},
    {"Information Icons", &Settings::showIconBar, &Settings::setShowIconBar},
    {"Hide declined", &Settings::hideDeclined, &Settings::setHideDeclined},
    {"Hide other's", &Settings::hideOthers, &Settings::setHideOthers},
};

// Dynamic property that marks a widget as the row of an option and holds its label, so `switchRow`
// can find it.
const char *const switchLabelProperty = "calendarOption";

} // namespace

CalendarOptionsMenu::CalendarOptionsMenu(QWidget *parent)
    : WatchingWidget(parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("calendarOptionsMenu"));
    setAccessibleName(tr("Show on calendar"));
    auto *column = new QWidget;
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(0);
    // Rows as tall as their labels need at the drawer's width (a label that does not fit beside
    // its switch wraps), the column no taller than they are.
    ColumnFit::setList(m_scroll, column);

    m_version = new StyledText;
    m_version->setObjectName(QStringLiteral("calendarVersion"));
    PillBox::Options versionPill;
    versionPill.padding = QMargins(versionPadding, versionPadding, versionPadding, versionPadding);
    versionPill.onTap = [this] { checkVersion(); };
    versionPill.shrink = true;
    auto *versionTap = new PillBox(m_version, versionPill);
    versionTap->setAccessibleName(tr("Version"));

    auto *layout = new QVBoxLayout(this);
    // The window keeps no inset at its top on the desktop.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    auto *versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(0, 0, versionRightGap, 0);
    versionRow->addStretch(1);
    versionRow->addWidget(versionTap);
    layout->addLayout(versionRow);
}

int CalendarOptionsMenu::widthFor(double textScaleFactor)
{
    // Each bound belongs to the wider step: a factor of exactly 0.9 gives 280, and exactly 1.1
    // gives 300.
    if (textScaleFactor < 0.9)
        return 255;
    if (textScaleFactor < 1.1)
        return 280;
    return 300;
}

QWidget *CalendarOptionsMenu::switchRow(const QString &label) const
{
    // There are no rows before the first build. After it the search goes through all descendants,
    // and those without the property compare as an empty string.
    if (!m_rows)
        return nullptr;
    for (QWidget *row : m_rows->findChildren<QWidget *>()) {
        if (row->property(switchLabelProperty).toString() == label)
            return row;
    }
    return nullptr;
}

QSize CalendarOptionsMenu::sizeHint() const
{
    // Until the first refresh `m_width` is 0, and the hint falls back to the width for a scale of
    // 1, which is 280.
    return QSize(m_width > 0 ? m_width : widthFor(1), WatchingWidget::sizeHint().height());
}

void CalendarOptionsMenu::refresh()
{
    m_settings = Provider::of<Settings>(this);
    const int width = widthFor(MediaQueryEx::estTextScaleFactor(this));
    // The width moves in steps, so a scale going from 1.0 to 1.05 stays at 280 and asks for no new
    // geometry.
    if (width != m_width) {
        m_width = width;
        setFixedWidth(width);
        updateGeometry();
    }
    rebuild(m_settings);
    Version *version = Provider::find<Version>(this);
    m_version->setText(tr("Version ") +
                       (version ? version : &Version::instance())->displayVersion());
    // Quiet text on the drawer's ground, as the days of the neighbouring months are drawn.
    m_version->setTextStyle(
        TextStyle().withColor(CorvaneTheme::of(this).color(ColorRole::chooserOtherDay)));
    update();
}

void CalendarOptionsMenu::rebuild(Settings *settings)
{
    // A switch among the rows asked for this build.
    RetiredViews::retire(m_rows);
    auto *rows = new QWidget;
    m_rows = rows;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(rows);
    // Without settings the block stays empty but is already in the column, so the next build
    // replaces it like any other.
    if (!settings)
        return;
    // The handlers capture this guarded pointer instead of `this`, so one that runs after the
    // drawer is gone finds null and returns.
    QPointer<CalendarOptionsMenu> self(this);

    const bool allOff = EventSettingsData::copyWith(*settings).isCalendarAll();
    const QString allText = allOff ? tr("All on") : tr("All off");
    m_allButton = tinyButton(allText, [self] {
        if (!self || !self->m_settings)
            return;
        self->changeToCustom();
        self->m_settings->calendarReset();
    });
    m_allButton->setObjectName(QStringLiteral("calendarAllOnOff"));
    m_allButton->setAccessibleName(allText);
    column->addWidget(SettingsMenuRow::title(tr("Show on calendar"), m_allButton));

    for (const OptionRow &option : optionRows) {
        const QString label = QString::fromLatin1(option.label);
        // Copied out of the table entry so that the handler holds the setter by value and does not
        // depend on the loop's reference.
        const auto set = option.set;
        QWidget *row =
            SettingsMenuRow::onOffSwitch(label, (settings->*option.get)(), [self, set](bool value) {
                if (!self || !self->m_settings)
                    return;
                // The filter goes first, then the flag. Either change may lead to a new build
                // while this handler is still running, so the handler works through its captures
                // and never touches the row it belongs to.
                self->changeToCustom();
                (self->m_settings->*set)(value);
            });
        row->setProperty(switchLabelProperty, label);
        row->setAccessibleName(label);
        column->addWidget(row);
    }
    column->addWidget(SettingsMenuRow::system(this));
}

void CalendarOptionsMenu::changeToCustom()
{
    // An early return when the filter is already custom means that several switches flipped in a
    // row show the message once, not each time.
    if (!m_settings || m_settings->calendarFilterType() == CalendarFilterType::custom)
        return;
    MessageBar::show(this, tr("Changing filter to custom"), customMessageTime);
    m_settings->setCalendarFilterType(CalendarFilterType::custom);
}

void CalendarOptionsMenu::checkVersion()
{
    // The same choice as in `refresh`: a provided version goes before the process-wide instance,
    // so the check concerns the version whose number is on display.
    Version *version = Provider::find<Version>(this);
    if (!version)
        version = &Version::instance();
    Version::CheckOptions options;
    options.force = true;
    version->check(options);
    showVersionDialog(*version, this);
}

void CalendarOptionsMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor ground = CorvaneTheme::of(this).color(ColorRole::canvas);
    // A full alpha keeps what lies beneath the drawer from showing through, even if the theme's
    // canvas colour is translucent.
    ground.setAlpha(255);
    painter.fillRect(rect(), ground);
}
