/*
 * Turns resize events into one queued report at a time, which compares the size in force when it
 * runs with the last one reported.
 */
#include "widgets/general/layout/size_reporter.h"

#include <QVBoxLayout>

SizeReporter::SizeReporter(OnSize onSize, QWidget *child, QWidget *parent)
    : QWidget(parent), m_onSize(std::move(onSize)), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

void SizeReporter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_queued)
        return;
    // Further resizes before the queued call runs share it: widths 100, 120, then 110 report 110
    // alone.
    m_queued = true;
    QMetaObject::invokeMethod(this, &SizeReporter::report, Qt::QueuedConnection);
}

void SizeReporter::report()
{
    m_queued = false;
    const QSize now = size();
    if (m_last == now)
        return;
    // Stored before the callback runs, so `lastReported` already gives the new size inside it.
    m_last = now;
    if (m_onSize)
        m_onSize(now);
}
