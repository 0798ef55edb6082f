#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;

// The keyboard's and the mouse's ways back (`BackEvent`: Esc, Alt+Left, the Back key, the
// mouse's back button) in the window of the router's view. An open pop-up menu closes first;
// otherwise the top page is popped when a route lies below it. A page that handles these
// itself (the services page closes its overlay, a chat page its menu) takes them before they
// arrive here; while an in-window dialog is open they are the dialog's.
//
// It watches the whole application (the key goes to the view with the focus, the click to
// the view under the pointer) and acts only on what happens in the view's window.
class PageBackKeys : public QObject
{
    Q_OBJECT
public:
    // `canPop` and `pop` are the router's.
    PageBackKeys(QWidget *view, std::function<bool()> canPop, std::function<void()> pop,
                 QObject *parent = nullptr);
    ~PageBackKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool goBack();

    QPointer<QWidget> m_view;
    std::function<bool()> m_canPop;
    std::function<void()> m_pop;
};
