#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class NextTimer;
class QVBoxLayout;

// A view whose content is made anew at every boundary (whole minute or whole second) of the
// view clock (`ViewClock`): the builder gets the time of the tick, read when the timer fired,
// a few milliseconds after the boundary. The ticks start when the view is made and end with it.
class TickBuilder : public QWidget
{
    Q_OBJECT
public:
    // Answers the content for `now`; the view takes it and deletes the content it replaces.
    using Builder = std::function<QWidget *(QWidget *context, const QDateTime &now)>;

    ~TickBuilder() override;

    // The time of the last tick (when the view was made, before the first one).
    QDateTime now() const { return m_now; }
    QWidget *content() const { return m_content; }
    int buildCount() const { return m_builds; }

    void setBuilder(Builder builder);

protected:
    enum class Step { minute, second };
    TickBuilder(Step step, Builder builder, QWidget *parent);

private:
    void tick(const QDateTime &time);
    void rebuild();

    Builder m_builder;
    QDateTime m_now;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    NextTimer *m_timer = nullptr;
    int m_builds = 0;
};
