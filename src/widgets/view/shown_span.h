#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Work that lasts while a page is shown (its menu builders, its bars among the roll-up bars):
// `start` runs when the view is shown and `end` when it is hidden, each once in turn. A window
// that is minimised or restored (the platform's own show and hide) neither ends nor starts it.
// The owner calls `end` in its destructor, while what `end` uses still stands.
class ShownSpan : public QObject
{
    Q_OBJECT
public:
    ShownSpan(QWidget *view, std::function<void()> start, std::function<void()> end);

    bool isStarted() const { return m_started; }
    void start();
    void end();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_start;
    std::function<void()> m_end;
    bool m_started = false;
};
