#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

#include <optional>

// The scroll position of a paged view, as a fractional page (10.4 is 40 % of the way from
// page 10 to page 11), which the program can jump or animate to. A page view attaches itself
// to show the pages and follows `positionChanged`; a controller serves one view at a time.
class PageController : public QObject
{
    Q_OBJECT
public:
    explicit PageController(int initialPage = 0, QObject *parent = nullptr);

    // The page view showing the pages; a second view replaces the first.
    void attach(QObject *view);
    void detach(QObject *view);
    bool hasClients() const { return !m_view.isNull(); }

    // The fractional page; none while no view is attached.
    std::optional<double> position() const;
    // The page the view starts on, and rests on before any move.
    int initialPage() const { return m_initialPage; }

    // Moves to `page` at once, ending an animation.
    void jumpToPage(int page);
    // Moves to `page` over `durationMs` along `curve`.
    void animateToPage(int page, int durationMs, const QEasingCurve &curve);
    // Where the view is while the user drags it (ends an animation).
    void setPosition(double position);

    bool isAnimating() const;
    // The page and duration of the animation running or last run.
    std::optional<int> animationTarget() const { return m_animationTarget; }
    int animationDuration() const { return m_animation.duration(); }

Q_SIGNALS:
    void positionChanged(double position);
    // An animation reached its page (not when a jump, a drag or another animation ended it).
    void animationFinished(int page);

private:
    void moveTo(double position);

    int m_initialPage;
    double m_position;
    QPointer<QObject> m_view;
    QVariantAnimation m_animation;
    std::optional<int> m_animationTarget;
};
