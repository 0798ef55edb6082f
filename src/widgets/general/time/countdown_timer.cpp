#include "widgets/general/time/countdown_timer.h"

#include "utils/extensions/duration_ex.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/one_second_builder.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

CountdownTimer::CountdownTimer(const QDateTime &target, Options options, QWidget *parent)
    : QWidget(parent), m_target(target), m_options(std::move(options)), m_builder(nullptr)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    m_builder = new OneSecondBuilder(
        [this](QWidget *context, const QDateTime &now) { return build(context, now); }, this);
    layout->addWidget(m_builder);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString CountdownTimer::textAt(const QDateTime &now) const
{
    const std::chrono::milliseconds remaining = m_target - now;
    DurationEx::ShortTextOptions text;
    text.noSeconds = m_options.showSecondsWithin && remaining > *m_options.showSecondsWithin;
    // Past the target the pill stays until its owner reacts; it shows the time since then
    // rather than a negative count.
    return DurationEx::shortText(std::chrono::abs(remaining), text);
}

QString CountdownTimer::text() const
{
    return textAt(m_builder->now());
}

QWidget *CountdownTimer::build(QWidget *context, const QDateTime &now)
{
    if (m_target < now && m_options.onDone) {
        QTimer::singleShot(0, this, [this] {
            if (m_options.onDone)
                m_options.onDone();
        });
    }
    auto *row = new QWidget(context);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *iconBox = new QWidget(row);
    iconBox->setFixedSize(iconSize);
    auto *iconLayout = new QHBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    if (m_options.icon) {
        if (QWidget *icon = m_options.icon()) {
            icon->setAccessibleName(m_options.iconName);
            iconLayout->addWidget(icon, 0, Qt::AlignCenter);
        }
    }
    layout->addWidget(iconBox);
    TextStyle style;
    style.color = CorvaneColors::fixed(ColorRole::onBrand);
    style.fontSize = fontSize;
    layout->addWidget(new StyledText(textAt(now), style, row));
    return row;
}

void CountdownTimer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    const QRectF box = rect();
    const double r = std::min(radius, box.height() / 2);
    pill.addRoundedRect(box, r, r);
    painter.fillPath(pill, CorvaneTheme::of(this).color(ColorRole::countdown));
}
