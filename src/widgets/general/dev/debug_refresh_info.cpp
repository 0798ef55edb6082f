/*
 * Shows a badge that counts refreshes, flashing a random colour for a new number and then fading
 * to its resting colour. build() drives both halves: a new number sets the colour and starts the
 * timer, and the timer calls build() with that same number, which starts the fade. Painting reads
 * only m_background, which the flash and the fade steps write.
 */
#include "widgets/general/dev/debug_refresh_info.h"

#include "framework/text_style.h"
#include "widgets/corvane_theme.h"

#include <QPainter>

DebugRefreshInfo::DebugRefreshInfo(int refreshNumber, QColor restingColor, QWidget *parent)
    : QWidget(parent), m_resting(std::move(restingColor)), m_background(m_resting),
      m_random(QRandomGenerator::securelySeeded())
{
    setObjectName(QStringLiteral("debug"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(flashMs);
    // After the flash the badge builds again with the number it has, which lets it rest.
    connect(&m_timer, &QTimer::timeout, this, [this] { build(m_last); });
    m_fade.setDuration(fadeMs);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_background = value.value<QColor>();
        update();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    build(refreshNumber);
}

QColor DebugRefreshInfo::flashColor(QRandomGenerator &random)
{
    // Each part lies between 64 and 191, so a flash is never near black or white.
    const auto part = [&random] { return 64 + int(random.bounded(128)); };
    const int red = part();
    const int green = part();
    const int blue = part();
    return QColor(red, green, blue);
}

void DebugRefreshInfo::build(int refreshNumber)
{
    // A repeated number is not counted. If it comes before the timer fires, the fade starts early,
    // and the check for a running fade keeps the timer from starting it over.
    if (refreshNumber == m_last) {
        if (m_background != m_resting && m_fade.state() != QAbstractAnimation::Running) {
            m_fade.setStartValue(m_background);
            m_fade.setEndValue(m_resting);
            m_fade.start();
        }
        return;
    }
    // A fade still running would overwrite the new flash colour at its next step.
    m_fade.stop();
    m_background = flashColor(m_random);
    ++m_count;
    m_last = refreshNumber;
    // Starting a running timer restarts it, so refreshes in quick succession prolong the flash.
    m_timer.start();
    // The text can grow with the count, as from R:9 to R:10.
    updateGeometry();
    update();
}

void DebugRefreshInfo::setRestingColor(const QColor &color)
{
    if (color == m_resting)
        return;
    m_resting = color;
    // During the flash only the stored colour changes, and the fade started by the timer ends at
    // it. Otherwise a fade towards the old colour must stop before the new one is taken.
    if (!m_timer.isActive()) {
        m_fade.stop();
        m_background = color;
        update();
    }
}

QString DebugRefreshInfo::text() const
{
    return QStringLiteral("R:%1").arg(m_count);
}

QSize DebugRefreshInfo::sizeHint() const
{
    TextStyle style;
    // Must match the font set in paintEvent, or the text would not fit the measured width.
    style.fontSize = textSize;
    const QFontMetrics metrics(style.font());
    return QSize(metrics.horizontalAdvance(text()) + 2 * sidePadding, metrics.height());
}

void DebugRefreshInfo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    const QRectF box(rect());
    const double corner = std::min(radius, box.height() / 2);
    painter.drawRoundedRect(box, corner, corner);
    TextStyle style;
    style.fontSize = textSize;
    painter.setFont(style.font());
    painter.setPen(CorvaneTheme::of(this).color(ColorRole::debugBadgeText));
    painter.drawText(box.adjusted(sidePadding, 0, -sidePadding, 0), Qt::AlignCenter, text());
}
