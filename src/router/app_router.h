#pragma once

#include "framework/navigator.h"
#include "router/route_table.h"
#include "widgets/view/focus_hand_over.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <memory>

class RouteGuard;

// The application's one router: the route table with its guards, the page of each route, and
// the stack of routes whose top page the router's view shows. The root view creates it with the
// two guards and registers it, so that code outside the view tree can navigate.
//
// Navigations run one at a time, in the order they were asked for: one asked while another is
// being checked (a guard's redirect) is queued and runs when that one has ended, so a guard
// never re-enters the router. A navigation carries how many redirects led to it; past
// `maxRedirects` it is dropped and logged, so two guards that send each other back and forth
// cannot loop. A path that matches no route keeps the current page and is logged.
class AppRouter : public QObject, public Navigator
{
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget *(const Route &route)>;
    static constexpr int maxRedirects = 8;

    // The guards: `AuthGuard` (every route but the sign-in and sign-out routes) and
    // `DefaultServiceGuard` ("/", after the first).
    AppRouter(std::shared_ptr<RouteGuard> authGuard,
              std::shared_ptr<RouteGuard> defaultServiceGuard, QObject *parent = nullptr);
    ~AppRouter() override;

    // The route table, built on first request and then kept.
    const QList<RouteEntry> &routes();

    // The view that shows the top page; made once, owned by `parent`.
    QStackedWidget *view(QWidget *parent = nullptr);

    // The page map: the page each route name shows. Replacing an entry affects pages built
    // afterwards (tests, and screens that join later).
    void setPage(const QString &routeName, PageBuilder builder);

    // Navigator
    void replaceAll(const QList<Route> &routes) override;

    void replace(const Route &route) override;
    void replacePath(const QString &path);
    void push(const Route &route) override;
    void pushPath(const QString &path);
    // Back to `route` when it is in the stack, else pushes it.
    void navigate(const Route &route) override;
    // Removes the top route unless it is the only one.
    void pop() override;
    bool canPop() const override { return m_stack.size() > 1; }

    // The top route's path; "" before the first navigation.
    QString currentPath() const override;
    QList<Route> stack() const;
    QWidget *currentPage() const;

Q_SIGNALS:
    // The route stack changed.
    void navigated();

private:
    enum class Kind { replaceAll, replace, push, navigate, pop };
    struct Navigation
    {
        Kind kind;
        // Route values, or paths (a value with only `path` set).
        QList<Route> routes;
        int redirects = 0;
    };
    struct Entry
    {
        Route route;
        QPointer<QWidget> page;
        // The control of the page that had the keyboard when a page was opened over it: it
        // takes it back when the page shows again (the badge that opened the invitations), or
        // the control built in its place meanwhile.
        QPointer<QWidget> focusBefore;
        FocusHandOver::Key focusKey;
    };

    void enqueue(Kind kind, QList<Route> routes);
    void run(const Navigation &navigation);
    std::optional<RouteMatch> resolve(const Route &route);
    bool passes(const RouteMatch &match, int redirects);
    void enter(const RouteMatch &match);
    void dropTop();
    void showTop();
    static QList<RouteMatch> matchChain(const RouteMatch &match);
    // The full path of a match: its deepest child's.
    static QString shownPath(const RouteMatch &match);

    std::shared_ptr<RouteGuard> m_authGuard;
    std::shared_ptr<RouteGuard> m_defaultServiceGuard;
    QList<RouteEntry> m_routes;
    QHash<QString, PageBuilder> m_pages;
    QPointer<QStackedWidget> m_view;
    QList<Entry> m_stack;
    QList<Navigation> m_queue;
    bool m_running = false;
    // While a guard checks a navigation: the redirects that led to it.
    std::optional<int> m_checking;
};
