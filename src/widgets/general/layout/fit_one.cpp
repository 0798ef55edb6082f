/*
 * Tries alternative child widgets in order and keeps the first whose size hint fits a width. Both
 * size queries and the polish event call choose, which measures until lock ends the search and
 * puts the winner in the layout. With a width of 100 and hints 140, 90 and 60 wide, the second is
 * taken and the third is never measured.
 */
#include "widgets/general/layout/fit_one.h"

#include <QEvent>
#include <QLayout>
#include <QVBoxLayout>

FitOne::FitOne(QList<QWidget *> variants, double width, OnReport onReport, QWidget *parent)
    : QWidget(parent), m_variants(std::move(variants)), m_width(width),
      m_onReport(std::move(onReport))
{
    Q_ASSERT_X(!m_variants.isEmpty(), "FitOne", "needs at least one variant");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *variant : m_variants) {
        variant->setParent(this);
        // An explicitly hidden child stays hidden when its parent is shown, so no unchosen variant
        // appears.
        variant->hide();
    }
}

QWidget *FitOne::variant() const
{
    return m_measuring ? nullptr : m_variants.value(m_idx);
}

QSize FitOne::sizeHint() const
{
    // The base class asks the layout for the size, and the layout is empty until a variant is
    // chosen.
    const_cast<FitOne *>(this)->choose();
    return QWidget::sizeHint();
}

QSize FitOne::minimumSizeHint() const
{
    const_cast<FitOne *>(this)->choose();
    return QWidget::minimumSizeHint();
}

bool FitOne::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        choose();
    return QWidget::event(event);
}

void FitOne::choose()
{
    while (m_measuring && !m_variants.isEmpty()) {
        if (m_idx >= m_variants.size() - 1) {
            m_idx = int(m_variants.size()) - 1;
            lock(std::nullopt);
            return;
        }
        // Measured unseen: polished in this place of the tree, its layout settled, never shown.
        QWidget *candidate = m_variants[m_idx];
        candidate->ensurePolished();
        if (QLayout *layout = candidate->layout())
            layout->activate();
        const QSize size = candidate->sizeHint();
        if (size.width() <= m_width) {
            lock(size);
            return;
        }
        ++m_idx;
    }
}

void FitOne::lock(std::optional<QSize> measured)
{
    // Cleared first, so a size query set off by adding or showing the widget does not start the
    // search again.
    m_measuring = false;
    QWidget *chosen = m_variants[m_idx];
    layout()->addWidget(chosen);
    chosen->show();

    FitOneReport report;
    if (measured) {
        report.width = measured->width();
        report.height = measured->height();
    }
    report.variant = chosen;
    // The view is the context of the queued call, so the report is dropped if the view is
    // destroyed before delivery.
    if (m_onReport) {
        // Heard after the choice has settled, outside the layout pass that made it.
        QMetaObject::invokeMethod(
            this, [this, report] { m_onReport(report); }, Qt::QueuedConnection);
    }
}
