#pragma once

#include "widgets/view/focus_hand_over.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

// The keyboard in an open menu, drawer, chooser or dialog, as desktop people expect of them.
// Opening one, by key or by pointer, puts the focus on its start control (`markStart`: the
// chosen day, the view in force, a dialog's default button), else on its first control; while
// it is open, Tab, Shift+Tab and the arrows move only among its controls (an arrow to the
// nearest control that way, as in a grid of days or a row of columns; Home and End to the first
// and the last), Return or Space chooses (Return turns a check box too), and a way back (Esc,
// Alt+Left) closes it through its owner; once it is closed the focus goes back to the control
// that opened it: the one the pointer pressed to open it (also one that takes no focus from a
// click), else the one that had the focus.
//
// The owner keeps one trap for the place its menu shows in and tells it what shows: `enter`
// with the open menu's view (again with each view built in its place), `leave` before the menu
// goes. A menu with nothing to focus (every row unavailable) leaves the focus on its opener,
// and Tab does nothing until it closes. Traps nest (a dialog asked from a drawer): keys go to
// the newest open trap that holds the control they are for, and a trap whose opener went with
// an outer menu gives the focus back to that menu's opener.
class FocusTrap : public QObject
{
    Q_OBJECT
public:
    using Close = std::function<void()>;

    // `close` closes the menu for a way back pressed in it; without one the owner hears those.
    explicit FocusTrap(QObject *owner, Close close = {});
    ~FocusTrap() override;

    // `area` shows the open menu: opened now, or built anew in place of the last view.
    void enter(QWidget *area);
    // The menu closes: the focus goes back to its opener when it was in the menu (or nowhere).
    void leave();

    bool isOpen() const { return m_open; }
    QWidget *area() const { return m_area; }
    QWidget *opener() const { return m_opener; }

    // Marks `control` as where the keyboard starts when its menu or dialog opens (the current
    // choice, the default button); `start` false takes the mark off.
    static void markStart(QWidget *control, bool start = true);
    static bool isStart(const QWidget *control);
    // Marks `group` (a grid of days) as a block the arrows keep to: from a control inside it
    // they move only among its controls, by the same rules (past a row's end to the next row's
    // start), and Home and End go to its first and last. It is one stop of Tab: Tab and
    // Shift+Tab leave it for the controls beside it and enter it on its current control
    // (`ArrowGroup::markCurrent`), else its marked one (`markStart`), else its first. A grid
    // of a page works so too (`ArrowGroup`).
    static void markArrowGroup(QWidget *group);
    // The controls Tab visits in `area`, in the order the views stand in the tree (the order
    // they are laid out in, whenever each was made): shown, enabled, taking Tab, and told to
    // assistive technology (a pager's pages out of sight are not).
    static QList<QWidget *> chain(const QWidget *area);
    // The control that stands for `control` outside every open menu: `control` itself when no
    // open trap holds it, else the opener of the menu that holds it (of the outermost menu, for
    // a menu opened from another). A page opened from a menu's row gives the focus back there
    // when it goes, as the row goes with its menu.
    static QWidget *outsideMenus(QWidget *control);
    // The control that opens something now (a menu, a dialog, a page), outside the view
    // `opened` when one is given: after a press of the pointer the control pressed (the
    // nearest one that takes Tab, also one that takes no focus from a click), else the one
    // with the keyboard focus; null for none.
    static QWidget *openerNow(const QWidget *opened = nullptr);
    // The marked control of `area`'s chain, else its first; null for none.
    static QWidget *startIn(const QWidget *area);
    // Gives `control` the focus as the keyboard does (a field keeps its text unselected) and
    // scrolls it whole into view in the scroll areas around it, where it stands once what
    // waits to be laid out is; a control just built, not shown yet, on the next turn, once it
    // shows.
    static void focus(QWidget *control, Qt::FocusReason reason);
    // The same, and when there is no `control`, or it goes before it shows (a bar's badge that
    // went with the last invitation while the bar waited to show again), `page` is entered
    // again (`PageFocus::enter`) when nothing else has the focus: the keyboard is never left
    // nowhere.
    static void focus(QWidget *control, Qt::FocusReason reason, QWidget *page);
    // How the focus is given after the last input: as by Tab (its ring shows) after a key, as
    // by the program after a pointer's press.
    static Qt::FocusReason reasonNow();
    // How the focus is given back to an opener once its menu or page has gone: as when a
    // pop-up lets the keyboard go (the ring shows) after a key, as by the program otherwise. A
    // control that moves the keyboard among parts of its own takes it back on the part it was
    // on, where Tab would start on the first.
    static Qt::FocusReason reasonBack();
    // Whether the last input was a key press (the keyboard moves the focus now). The first
    // trap starts noting it; a view that asks before any trap was made calls `noteInput`.
    static bool keyboardLast();
    static void noteInput();

    // How many turns of the event loop a new build has to lay out its controls before the trap
    // gives up looking for its start control (a view not shown yet is waited for): one more
    // than the hand-over of a view built anew looks for its counterpart.
    static constexpr int turns = FocusHandOver::turns + 1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FocusTrapKeys;

    // Takes `event` for `receiver` when it is the trap's; true when it was used.
    bool handleKey(QWidget *receiver, QKeyEvent *event);
    bool holds(const QWidget *widget) const;
    void step(bool next);
    void moveToward(int key);
    void settle(int turnsLeft, bool rebuilt);

    Close m_close;
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_opener;
    // What told the opener apart, and its window: a page that builds itself anew while the
    // menu is open (its bar's buttons) has the focus go back to the opener made in its place.
    FocusHandOver::Key m_openerKey;
    QPointer<QWidget> m_openerWindow;
    // The opener of the menu the opener stood in, for when that menu has gone.
    QPointer<QWidget> m_outerOpener;
    bool m_open = false;
    // Counts the builds entered, so that a late look for the start control gives way to a newer
    // build.
    int m_entries = 0;
};
