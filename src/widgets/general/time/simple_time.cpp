/*
 * Shows a time of day as tappable text and offers the owner a picked, rounded value. A tap starts
 * a coroutine that awaits the time picker, then asks pickedValue() for the result and calls the
 * callback if it differs from the value shown when the picker opened. The label changes only
 * through setDateTime().
 */
#include "widgets/general/time/simple_time.h"

#include "framework/detached.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/date_time_pickers.h"

#include <QHBoxLayout>

namespace {

QCoro::Task<void> runSimpleTimePick(QPointer<SimpleTime> view, QDateTime shown,
                                    SimpleTime::OnChanged onChanged)
{
    const auto pickers = DateTimePickers::instance();
    const std::optional<QTime> picked =
        co_await pickers->pickTime(view, DateTimeEx::timeOfDay(shown));
    // The view can be deleted while the picker is open, and an empty answer means nothing was
    // picked; either way the owner hears nothing.
    if (!view || !picked)
        co_return;
    const QDateTime value = view->pickedValue(*picked);
    if (value != shown && onChanged)
        onChanged(value);
}

} // namespace

SimpleTime::SimpleTime(const QDateTime &dateTime, OnChanged onChanged, const TextStyle &style,
                       QWidget *parent)
    : InkWell(parent), m_dateTime(dateTime), m_onChanged(std::move(onChanged)),
      m_text(new StyledText({}, style, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    setInkShape(InkShape::rounded(4));
    setOnTap([this] { pick(); });
    m_text->setText(text());
}

void SimpleTime::setDateTime(const QDateTime &dateTime)
{
    m_dateTime = dateTime;
    m_text->setText(text());
}

QString SimpleTime::text() const
{
    return DateTimeEx::shortTime(m_dateTime);
}

QDateTime SimpleTime::pickedValue(QTime picked) const
{
    // Only hour and minute are taken from the pick. 10:58 gives 11:00 on the same date; 23:58
    // would round to 00:00 of the next day, the dates then differ, and the result becomes 23:55.
    const QDateTime atPicked =
        DateTimeEx::newTimeOfDay(m_dateTime, QTime(picked.hour(), picked.minute()));
    const QDateTime rounded = DateTimeEx::atClosestFiveMinutes(atPicked);
    if (rounded.date() == atPicked.date())
        return rounded;
    // Rounding up past midnight would move the event to the next day; keep it on its own.
    return DateTimeEx::newTimeOfDay(m_dateTime, QTime(23, 55));
}

void SimpleTime::pick()
{
    detached(runSimpleTimePick(this, m_dateTime, m_onChanged), QStringLiteral("Picking a time"));
}
