#pragma once

#include "widgets/controllers/title_bar_info.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

class FocusTrap;

// The drawer at the right edge of the services page: the view that the menu controller's side
// builders answer for the open menu (the calendar's options), or nothing (0 × 0). Asked again
// whenever the menu controller notifies; `viewChanged` then tells the page, which sizes the
// drawer by the view. The keyboard goes into the drawer while it is open (`FocusTrap`: Esc
// closes it) and back to the control that opened it after.
class ServicesSideMenu : public WatchingWidget
{
    Q_OBJECT
public:
    explicit ServicesSideMenu(TitleBarInfo info, QWidget *parent = nullptr);

    void setTitleBarInfo(const TitleBarInfo &info);
    QWidget *menuView() const { return m_view; }
    FocusTrap *focusTrap() const { return m_trap; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void viewChanged();

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TitleBarInfo m_info;
    QPointer<QWidget> m_view;
    FocusTrap *m_trap;
};
