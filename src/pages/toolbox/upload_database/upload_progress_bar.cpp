/*
 * Turns byte counts into a share between 0 and 1 and paints that share of the width at the next
 * repaint.
 */
#include "pages/toolbox/upload_database/upload_progress_bar.h"

#include "widgets/corvane_theme.h"

#include <QPainter>

#include <algorithm>

namespace toolbox::upload_database {

UploadProgressBar::UploadProgressBar(QWidget *parent) : WatchingWidget(parent)
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Upload progress"));
}

void UploadProgressBar::setProgress(qint64 sent, qint64 total)
{
    // Dividing as doubles keeps the fraction: 50 of 200 gives 0.25, while 210 of 200 is held at 1.
    const double ratio = std::clamp(double(sent) / double(total > 0 ? total : 1), 0.0, 1.0);
    // An unchanged share needs neither a new description nor a repaint.
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    setAccessibleDescription(QStringLiteral("%1%").arg(int(ratio * 100)));
    update();
}

void UploadProgressBar::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    QPainter painter(this);
    painter.fillRect(rect(), theme.color(ColorRole::separator));
    QRectF done(rect());
    done.setWidth(done.width() * m_ratio);
    painter.fillRect(done, theme.color(ColorRole::progress));
}

} // namespace toolbox::upload_database
