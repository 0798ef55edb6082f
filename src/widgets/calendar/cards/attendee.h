#pragma once

#include "framework/text_style.h"
#include "utils/corvane/actor.h"
#include "widgets/view/watching_widget.h"

class ChasingDots;
class ThemeData;
class StyledText;

// One name of a card's attendee line: while the person's details load, chasing dots and
// "Loading..."; then the nickname at 13.6 coloured by the answer: red while unanswered, red
// italics for maybe, red struck through in dark red when declined, dark grey otherwise.
class Attendee : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr double fontSize = 13.6;
    static constexpr int dotsSize = 10;
    static constexpr int dotsGap = 6;

    explicit Attendee(Actor actor, QWidget *parent = nullptr);

    const Actor &actor() const { return m_actor; }
    StyledText *label() const { return m_label; }
    bool isLoading() const { return m_dots != nullptr; }
    // The name's look for an answer (a declined name is also struck through, in dark red).
    static TextStyle styleFor(ActorState state, const ThemeData &theme);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Actor m_actor;
    StyledText *m_label;
    ChasingDots *m_dots = nullptr;
    bool m_struck = false;
};
