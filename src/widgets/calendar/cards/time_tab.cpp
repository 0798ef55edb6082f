/*
 * Shows the current time on a painted tab and reports when the end time is reached.
 * `OneMinuteBuilder` calls `build` for a fresh label, so `text` asks the builder for its present
 * content instead of keeping a pointer.
 */
#include "widgets/calendar/cards/time_tab.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/one_minute_builder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TimeTab::TimeTab(QDateTime endTime, std::function<void()> onEnd, QWidget *parent)
    : QWidget(parent), m_endTime(std::move(endTime)), m_onEnd(std::move(onEnd))
{
    setObjectName(QStringLiteral("timeTab"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    m_builder =
        new OneMinuteBuilder([this](QWidget *, const QDateTime &now) { return build(now); }, this);
    layout->addWidget(m_builder);
}

QString TimeTab::text() const
{
    const auto *label =
        m_builder->content() ? qobject_cast<StyledText *>(m_builder->content()) : nullptr;
    return label ? label->text() : QString();
}

QWidget *TimeTab::build(const QDateTime &now)
{
    // The tick comes a few milliseconds after its minute; the tab stands for the minute itself.
    QDateTime minute = now;
    // Seconds are dropped before comparing: an end at 10:30:20 is not met by 10:30 but by 10:31.
    minute.setTime(QTime(now.time().hour(), now.time().minute()));
    const QString shown = DateTimeEx::shortTime(minute);
    setAccessibleName(shown);
    // Each build from the end on schedules another call, so `onEnd` must bear being called again
    // while the tab lives.
    if (m_onEnd && minute >= m_endTime) {
        QPointer<TimeTab> self(this);
        // Deferred because `onEnd` may drop the tab while its builder is still inside this call.
        // With `this` as context, the timer does nothing once the tab is destroyed.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_onEnd)
                self->m_onEnd();
        });
    }
    return new StyledText(
        shown,
        TextStyle().withColor(CorvaneTheme::of(this).color(ColorRole::onBrand)).withSize(fontSize));
}

void TimeTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Round at the top only: the tab stands on the card's edge.
    QPainterPath tab;
    // The two shapes overlap in the lower half; the default odd-even rule would leave that overlap
    // unfilled.
    tab.setFillRule(Qt::WindingFill);
    const QRectF box(rect());
    tab.addRoundedRect(box, radius, radius);
    // Squares the bottom corners: at a height of 22 the rectangle covers 11 down to 22.
    tab.addRect(box.adjusted(0, box.height() / 2, 0, 0));
    painter.fillPath(tab.simplified(), CorvaneTheme::of(this).color(ColorRole::eventCardTimeTab));
}
