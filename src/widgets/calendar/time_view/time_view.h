#pragma once

#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

class QPushButton;
class QScrollArea;
class TimeViewController;

// A first draft of a grid of days side by side: a pager of day tiles, 7, 5 or 3 to a screen,
// starting at today, beside an "ok" button that switches the number (7, 5, 3, then 7 again)
// and starts at today again. The tiles in view register their days with a
// `TimeViewController`, which sorts their timed spans into five-minute slots. It stands on its
// own (no parameters, nothing provided from above but the preferences): the toolbox's daily
// view shows it as its page.
class TimeView : public WatchingWidget
{
    Q_OBJECT
public:
    explicit TimeView(QWidget *parent = nullptr);
    ~TimeView() override;

    int daysPerScreen() const { return m_daysPerScreen; }
    ChooserPager *pager() const { return m_pager; }
    TimeViewController *controller() const { return m_controller; }
    QPushButton *okButton() const { return m_ok; }
    // The next number of days per screen: 7 to 5, 5 to 3, anything else to 7.
    static int nextDaysPerScreen(int days);

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cycle();
    void makePager();
    void place();

    TimeViewController *m_controller;
    int m_daysPerScreen = 7;
    QScrollArea *m_area;
    QWidget *m_content;
    QPushButton *m_ok;
    QPointer<ChooserPager> m_pager;
};
