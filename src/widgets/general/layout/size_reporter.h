#pragma once

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

// A box around one child that reports its laid-out size: after the layout pass in which the
// size changed (on the next turn of the event loop), once per change. A relayout to the same
// size reports nothing. The base of `SizeProvider` and `MeasureSize`.
class SizeReporter : public QWidget
{
    Q_OBJECT
public:
    using OnSize = std::function<void(const QSize &size)>;

    SizeReporter(OnSize onSize, QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // The size last reported; none before the first report.
    const std::optional<QSize> &lastReported() const { return m_last; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void report();

    OnSize m_onSize;
    QWidget *m_child;
    std::optional<QSize> m_last;
    bool m_queued = false;
};
