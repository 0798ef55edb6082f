#pragma once

#include "framework/text_style.h"
#include "utils/corvane/actor.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/watching_widget.h"
#include "widgets/view/width_cache.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QVariantAnimation>

class ThemeData;

// The attendee line of the event provided above it: every actor in stored order, each name but
// the last followed by ", ", wrapping onto more lines as needed (a name and its comma stay on
// one line). While a person's details load, chasing dots and "Loading..." stand for the name;
// then the nickname at 13.6 coloured by the answer: red while unanswered, red italics for maybe,
// red struck through in dark red when declined, dark grey otherwise.
//
// The line is one view that draws its names itself: a card shows one for every meeting, and a
// view per name and comma made the card slow to show. The names are measured when the event,
// a person or the theme changes, and placed once per width. It draws the dots too, on one cycle
// for all its names that load, run while it is shown: a month of cards waits for the same few
// people, and a view per mark, hidden and deleted when they arrived, took hundreds of views
// away in one turn.
class Attendees : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    static constexpr double fontSize = 13.6;
    static constexpr int dotsSize = 10;
    static constexpr int dotsGap = 6;

    // One name as drawn.
    struct Name
    {
        QString text;
        QFont font;
        QColor color;
        bool struck = false;
        bool loading = false;
        // The name, its comma and, while loading, the dots before it, on one line.
        QSize size;
        int textLeft = 0;
        int textWidth = 0;
    };

    explicit Attendees(QWidget *parent = nullptr);

    const QList<Name> &names() const { return m_names; }
    // The names as read aloud, joined by commas.
    QString text() const;
    // A label to assistive technology, read as the names.
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleText() const override { return text(); }
    // The name's look for an answer (a declined name is also struck through, in dark red).
    static TextStyle styleFor(ActorState state, const ThemeData &theme);

    // Where each name (with its comma) stands at `width`.
    const QList<QRect> &placed(int width) const;
    // How often names were placed at a width: once per width between changes.
    int placements() const { return m_placed.made(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the loading names' dots turn (while shown and a name loads).
    bool dotsTurn() const { return m_cycle.state() == QAbstractAnimation::Running; }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Placement
    {
        QList<QRect> rects;
        int height = 0;
    };
    const Placement &placement(int width) const;
    // The box of the dots of the loading name at `index`, placed at `item`.
    static QRect dotsBox(const QRect &item);
    // Runs the dots' cycle while the line is shown and a name loads, and stops it otherwise.
    void turnDots();
    void updateDots();

    QList<Name> m_names;
    QFont m_commaFont;
    QColor m_commaColor;
    int m_commaWidth = 0;
    QColor m_dotsColor;
    QVariantAnimation m_cycle;
    // A layout asks at a few widths in turn (the card's, a minimum), each placed once.
    mutable WidthCache<Placement, 8> m_placed;
};
