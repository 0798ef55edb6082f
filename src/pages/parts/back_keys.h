#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEvent;

// Going back from a page by keyboard and mouse: Esc, Alt+Left, the Back key and the mouse's
// back button. The main window has no system frame, so a page without a title bar of its own
// (or with one whose arrow it hides) would otherwise trap the user.
//
// Only what happens in the page, or in its window while nothing there has focus, counts; never
// while the page is hidden (another page stands over it) or while a dialog is open (Esc is the
// dialog's). The page's action answers whether it went back; only then is the event taken.
class BackKeys : public QObject
{
    Q_OBJECT
public:
    BackKeys(QWidget *page, std::function<bool()> onBack);
    ~BackKeys() override;

    // Whether `event` asks to go back, wherever it happens.
    static bool isBackEvent(const QEvent *event);
    // Goes back through the `Navigator` when a route lies below; answers whether it did.
    static bool popRoute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool concernsPage(QObject *watched) const;

    QPointer<QWidget> m_page;
    std::function<bool()> m_onBack;
};
