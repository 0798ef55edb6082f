#pragma once

#include "utils/extensions/safe_change_notifier.h"
#include "widgets/controllers/scroll_notification.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

// The bars above the section pages of the services page (the filter bar and the service bar of
// the section shown) and how far they are rolled up. While the user drags the list below
// upward they roll up, dragged downward they come back; when the drag ends they snap fully
// closed if the last movement was upward and fully open otherwise. The services page lays the
// bars out from `curHeight` and `height` and animates the change.
//
// Bars and buttons set while a page is being laid out are announced after the next frame;
// the filter bar, `down` and the rolling itself are announced at once.
//
// The keyboard brings the bars back too: while they are rolled away, a control of a bar that
// takes the focus (Tab, Shift+Tab from the list below) or a key pressed on one that kept it
// opens them, as a downward drag would, so the keyboard never works on a control nobody can
// see. (The window giving its focus back as it is activated again moves nothing.)
class RollupController : public SafeChangeNotifier
{
    Q_OBJECT
public:
    // The views a section page adds to the filter bar. Compared by the list object itself: a
    // page hands the same list back to say nothing changed.
    using Buttons = std::shared_ptr<const QList<QPointer<QWidget>>>;

    explicit RollupController(QObject *parent = nullptr);
    ~RollupController() override;

    // How far the bars are rolled up: 0 (open) to `height` (closed).
    double offset() const { return m_offset; }
    // The vertical movement of the last drag update (negative upward).
    double lastDelta() const { return m_lastDelta; }
    // A user drag of a list below the bars is under way.
    bool dragging() const { return m_dragging; }

    QWidget *filterBar() const { return m_filterBar; }
    const Buttons &filterBarButtons() const { return m_filterBarButtons; }
    QWidget *serviceBar() const { return m_serviceBar; }

    // The filter bar's fixed height; 0 without one.
    double filterBarHeight() const;
    // The service bar's preferred height; 0 without one.
    double serviceBarHeight() const;
    double height() const { return filterBarHeight() + serviceBarHeight(); }
    // The part of the bars that shows.
    double curHeight() const { return height() - m_offset; }

    // The controller provided above `view`, or null; with `listen` the view is refreshed
    // whenever it notifies.
    static RollupController *of(QWidget *view, bool listen = true);

    // False (and no change) when `bar` is the filter bar held; otherwise holds it, notifies at
    // once and answers true.
    bool setFilterBar(QWidget *bar);
    // False when `buttons` is the list held (or both are none); otherwise holds it, notifies
    // after the next frame and answers true.
    bool setFilterBarButtons(Buttons buttons);
    // Removes the list when it is the one held (notifying after the next frame); always false.
    bool clearFilterBarButtons(const Buttons &buttons);
    // False when `bar` is the bar held (two absent bars are equal); otherwise holds it (null
    // removes the bar), notifies after the next frame and answers true.
    bool setServiceBar(QWidget *bar);
    // Removes `bar` when it is the very bar held (notifying after the next frame) and answers
    // true; false for null, when no bar is held or another page's bar has replaced it.
    bool clearServiceBar(QWidget *bar);

    // Opens the bars fully; notifies at once when `notify` and they were not open.
    void down(bool notify);

    // The listener that section pages put around their lists (see `RollupScrollAdapter`).
    // Always false: the notification goes on to other listeners.
    bool onNotification(const ScrollNotification &notification);
    // Rolls the bars by a drag's movement `delta` while `dragging`, or snaps them when the
    // drag has ended: closed when the last movement was upward, open otherwise. Notifies at
    // once when the offset changed.
    void onMove(bool dragging, double delta);

    // Ends the controller as an observable: no listener is told anything afterwards.
    void dispose();
    bool isDisposed() const { return m_disposed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether `widget` is one of the bars or lies in one.
    bool inBars(const QObject *widget) const;
    // Listens for the keyboard in the bars while they are not wholly open.
    void followKeyboard();
    void notifyNow();
    void notifyAfterFrame();

    double m_offset = 0;
    double m_lastDelta = 0;
    bool m_dragging = false;
    QPointer<QWidget> m_filterBar;
    Buttons m_filterBarButtons;
    QPointer<QWidget> m_serviceBar;
    bool m_disposed = false;
    bool m_followingKeyboard = false;
};
