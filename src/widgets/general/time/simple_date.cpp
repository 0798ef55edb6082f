/*
 * Shows a date as tappable text and turns a tap into a picked value for the owner. A tap runs
 * pick(), which starts a coroutine that awaits the date picker, builds the new value through
 * pickedValue() and passes it to the callback. The widget's own date changes only in
 * setDateTime(), which also rewrites the text.
 */
#include "widgets/general/time/simple_date.h"

#include "framework/detached.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/date_time_pickers.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>

namespace {

// The arguments are taken by value because they must live on in the coroutine while the picker is
// open; the QPointer turns null if the view is deleted meanwhile.
QCoro::Task<void> runSimpleDatePick(QPointer<SimpleDate> view, QDateTime shown,
                                    SimpleDate::OnChanged onChanged)
{
    const auto pickers = DateTimePickers::instance();
    const std::optional<QDate> picked =
        co_await pickers->pickDate(view, shown.date(), QDate(1900, 1, 1), QDate(2100, 1, 1));
    if (!view || !picked)
        co_return;
    const QDateTime value = view->pickedValue(*picked);
    // Picking the day already shown gives an equal value, so the owner isn't called.
    if (value != shown && onChanged)
        onChanged(value);
}

} // namespace

SimpleDate::SimpleDate(const QDateTime &dateTime, OnChanged onChanged, const TextStyle &style,
                       Options options, QWidget *parent)
    : InkWell(parent), m_dateTime(dateTime), m_onChanged(std::move(onChanged)), m_options(options),
      m_text(new StyledText({}, style, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // As wide as its letters: a comma and a time follow it in the same row.
    m_text->setTight(true);
    layout->addWidget(m_text);
    setInkShape(InkShape::rounded(4));
    setOnTap([this] { pick(); });
    m_text->setText(text());
}

void SimpleDate::setDateTime(const QDateTime &dateTime)
{
    m_dateTime = dateTime;
    m_text->setText(text());
}

QString SimpleDate::text() const
{
    return DateTimeEx::date(m_dateTime, m_options.allDay, m_options.longDate, ViewClock::now());
}

QDateTime SimpleDate::pickedValue(QDate picked) const
{
    return DateTimeEx::newDay(m_dateTime, QDateTime(picked, QTime(0, 0)));
}

void SimpleDate::pick()
{
    detached(runSimpleDatePick(this, m_dateTime, m_onChanged), QStringLiteral("Picking a date"));
}
