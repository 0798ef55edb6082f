/*
 * Builds a dialog with two choices, a silence without end and a timed one, and closes it with the
 * answer. The whole choice lies in m_custom and m_timeIndex: the radio rows and the step buttons
 * change only these and then call refresh(), which sets both radio buttons and both texts from
 * them. A minute timer calls the same refresh(), so the shown end keeps up with the view clock.
 * cancel() and turnOn() pass a TurnOffDialogAnswer to DialogHost::close(), and showTurnOffDialog()
 * awaits the result.
 */
#include "widgets/dialogs/turn_off.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/next_timer.h"
#include "widgets/corvane_colors.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

// The dialog frame pads its content by 12 across and 16 up and down; this makes it 16 all
// round.
constexpr int kTurnOffFramePaddingX = 12;
constexpr int kTurnOffRadioGap = 8;
constexpr int kTurnOffStepButton = 40;
constexpr int kTurnOffMinWidth = 340;

// A choice row: the radio button and what follows it; a tap anywhere on the row chooses.
InkWell *turnOffChoiceRow(QRadioButton *radio, QWidget *rest, std::function<void()> onChosen)
{
    auto *row = new InkWell;
    row->setInkShape(InkShape::rounded(4));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    // Qt's own exclusion works among buttons of one parent, while each of these sits in its own
    // row; refresh() keeps the pair opposite instead.
    radio->setAutoExclusive(false);
    layout->addWidget(radio, 0, Qt::AlignVCenter);
    layout->addSpacing(kTurnOffRadioGap);
    layout->addWidget(rest, 1);
    // With exclusion off, a click on the chosen button unchecks it; onChosen leads to refresh(),
    // which checks it again. The signal must stay clicked: setChecked() does not emit it, so
    // refresh() cannot call itself through here.
    QObject::connect(radio, &QRadioButton::clicked, row, [onChosen] { onChosen(); });
    // Moved only now, since the connection above needed its own copy.
    row->setOnTap(std::move(onChosen));
    return row;
}

PillBox *turnOffStepButton(FigmaSvgData &icon, const QString &name, std::function<void()> onTap)
{
    PillBox *pill = PillBox::icon(new SvgPictureView(icon.svg()), kTurnOffStepButton, std::nullopt,
                                  onTap, QMargins(8, 8, 8, 8));
    pill->setObjectName(name);
    pill->setAccessibleName(name);
    return pill;
}

} // namespace

// Kept in ascending order, because previousStep() and nextStep() move by index: 0 is one minute,
// startIndex 4 is 60 and 15 is 720. A change to the list must keep startIndex inside it.
const QList<int> &TurnOffDialog::minuteSteps()
{
    static const QList<int> steps{1,   15,  30,  45,  60,  120, 180, 240,
                                  300, 360, 420, 480, 540, 600, 660, 720};
    return steps;
}

TurnOffDialog::TurnOffDialog(QWidget *parent) : WatchingWidget(parent)
{
    setMinimumWidth(kTurnOffMinWidth);
    auto *column = new QVBoxLayout(this);
    // 16 - 12 leaves 4 on each side, which the frame's own 12 brings back to 16.
    column->setContentsMargins(padding - kTurnOffFramePaddingX, 0, padding - kTurnOffFramePaddingX,
                               0);
    column->setSpacing(0);
    auto *title = new StyledText(QStringLiteral("Turn audio alarm off"));
    title->setRole(TextRole::titleLarge);
    column->addWidget(title);
    column->addSpacing(titleGap);

    m_foreverRadio = new QRadioButton;
    m_foreverRadio->setAccessibleName(QStringLiteral("Until you turn it off"));
    column->addWidget(turnOffChoiceRow(m_foreverRadio,
                                       new StyledText(QStringLiteral("Until you turn it off")),
                                       [this] { setCustom(false); }));

    auto *timed = new QWidget;
    auto *timedRow = new QHBoxLayout(timed);
    timedRow->setContentsMargins(0, 0, 0, 0);
    timedRow->setSpacing(0);
    auto *texts = new QWidget;
    auto *lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    m_for = new StyledText;
    m_for->setObjectName(QStringLiteral("for"));
    lines->addWidget(m_for);
    TextStyle untilStyle;
    untilStyle.color = CorvaneColors::fixed(ColorRole::turnOffUntil);
    untilStyle.italic = true;
    m_until = new StyledText(QString(), untilStyle);
    m_until->setObjectName(QStringLiteral("until"));
    lines->addWidget(m_until);
    timedRow->addWidget(texts, 0, Qt::AlignVCenter);
    timedRow->addStretch(1);
    m_minus = turnOffStepButton(IconsSmall::minus(), QStringLiteral("Shorter"),
                                [this] { previousStep(); });
    m_plus = turnOffStepButton(IconsSmall::add(), QStringLiteral("Longer"), [this] { nextStep(); });
    timedRow->addWidget(m_minus, 0, Qt::AlignVCenter);
    timedRow->addWidget(m_plus, 0, Qt::AlignVCenter);
    m_timedRadio = new QRadioButton;
    m_timedRadio->setAccessibleName(QStringLiteral("For a time"));
    column->addWidget(turnOffChoiceRow(m_timedRadio, timed, [this] { setCustom(true); }));

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 8, 0, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = TextButton::text(QStringLiteral("Cancel"), [this] { cancel(); });
    m_turnOn = TextButton::text(QStringLiteral("Turn on"), [this] { turnOn(); });
    actions->addWidget(m_cancel);
    actions->addWidget(m_turnOn);
    column->addLayout(actions);

    // The end time moves on with the clock.
    m_timer = NextTimer::onMinute([this](const QDateTime &) { refresh(); }, this, &ViewClock::now);
    // The labels are still empty and no radio button is checked; this first pass fills them, with
    // the endless choice selected and the texts showing the 60-minute step.
    refresh();
}

TurnOffDialog::~TurnOffDialog()
{
    // The timer's callback uses this dialog, so it must not fire after the dialog is gone.
    if (m_timer)
        m_timer->cancel();
}

// At 9:41:50 the 60-minute step gives 10:41:50, cut to 10:41:00.
QDateTime TurnOffDialog::until(const QDateTime &now) const
{
    return DateTimeEx::startOfMinute(now.addSecs(qint64(minutes()) * 60));
}

// Leaves m_timeIndex alone, so a change to the endless choice and back finds the same step again.
void TurnOffDialog::setCustom(bool custom)
{
    m_custom = custom;
    refresh();
}

void TurnOffDialog::previousStep()
{
    m_custom = true;
    // At index 0 this stays 0, but the timed choice is still selected.
    m_timeIndex = std::max(0, m_timeIndex - 1);
    refresh();
}

void TurnOffDialog::nextStep()
{
    m_custom = true;
    // The size is cast because std::min needs both arguments of one type; at index 15 the result
    // is min(15, 16) = 15.
    m_timeIndex = std::min(int(minuteSteps().size()) - 1, m_timeIndex + 1);
    refresh();
}

void TurnOffDialog::cancel()
{
    // An answer of false, unlike a dismissal, which gives the caller no answer at all.
    DialogHost::close(this, QVariant::fromValue(TurnOffDialogAnswer{false, std::nullopt}));
}

void TurnOffDialog::turnOn()
{
    TurnOffDialogAnswer answer{true, std::nullopt};
    // The end is worked out from the clock at the press, not read from the label; for the endless
    // choice it stays empty.
    if (m_custom)
        answer.until = until(ViewClock::now());
    DialogHost::close(this, QVariant::fromValue(answer));
}

void TurnOffDialog::refresh()
{
    m_foreverRadio->setChecked(!m_custom);
    m_timedRadio->setChecked(m_custom);
    // Both texts follow the step even while the endless choice is selected, so the user sees what
    // the timed one would give.
    m_for->setText(QStringLiteral("For ") + DurationEx::longText(std::chrono::minutes(minutes())));
    m_until->setText(QStringLiteral("Until ") + DateTimeEx::shortTime(until(ViewClock::now())));
}

QCoro::Task<std::optional<TurnOffDialogAnswer>> showTurnOffDialog(QWidget *context)
{
    co_return co_await showDialog<TurnOffDialogAnswer>(context,
                                                       new CustomDialog(new TurnOffDialog));
}
