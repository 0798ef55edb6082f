#include "router/app_router.h"

#include "framework/log.h"
#include "router/app_pages.h"
#include "router/page_back_keys.h"
#include "router/route_guard.h"
#include "utils/extensions/string_colors.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/retired_views.h"

#include <QApplication>

AppRouter::AppRouter(std::shared_ptr<RouteGuard> authGuard,
                     std::shared_ptr<RouteGuard> defaultServiceGuard, QObject *parent)
    : QObject(parent), m_authGuard(std::move(authGuard)),
      m_defaultServiceGuard(std::move(defaultServiceGuard)), m_pages(AppPages::pageMap())
{}

AppRouter::~AppRouter()
{
    for (const Entry &entry : std::as_const(m_stack))
        delete entry.page.data();
}

const QList<RouteEntry> &AppRouter::routes()
{
    if (!m_routes.isEmpty())
        return m_routes;
    RouteGuard *auth = m_authGuard.get();
    QList<RouteEntry> sections;
    const std::pair<const char *, const char *> children[] = {
        {"dashboard", "Dashboard"}, {"files", "Files"},       {"scratchpad", "Scratchpad"},
        {"search", "Search"},       {"calendar", "Calendar"}, {"compliance", "Compliance"},
        {"share", "Share"},         {"contacts", "Contacts"}, {"tasks", "Tasks"},
        {"private", "Private"},     {"reports", "Reports"},   {"chat", "Chat"},
        {"wikis", "Wikis"},         {"forms", "Forms"},
    };
    for (const auto &[path, name] : children)
        sections << RouteEntry{QLatin1String(path), QLatin1String(name), {}, {}};
    m_routes = {
        {QStringLiteral("/"),
         QStringLiteral("ServicesRoute"),
         {auth, m_defaultServiceGuard.get()},
         sections},
        {QStringLiteral("/event/:id"), QStringLiteral("EventPage"), {auth}, {}},
        {QStringLiteral("/event/:id/chat"), QStringLiteral("EventChatRoute"), {auth}, {}},
        {QStringLiteral("/chat/:type/:id/:uid"), QStringLiteral("ChatChannelRoute"), {auth}, {}},
        {QStringLiteral("/login"), QStringLiteral("LoginRoute"), {}, {}},
        {QStringLiteral("/invites"), QStringLiteral("InvitesPages"), {auth}, {}},
        {QStringLiteral("/toolbox"), QStringLiteral("ToolboxRoute"), {auth}, {}},
        {QStringLiteral("/toolbox/:page"), QStringLiteral("ToolboxPageRoute"), {auth}, {}},
        {QStringLiteral("/settings"), QStringLiteral("SettingsRoute"), {auth}, {}},
        {QStringLiteral("/settings/:page"), QStringLiteral("SettingsPageRoute"), {auth}, {}},
        {QStringLiteral("/sign_out"), QStringLiteral("SignOutRoute"), {}, {}},
    };
    // A guard given as none leaves its routes open.
    for (RouteEntry &entry : m_routes)
        entry.guards.removeAll(nullptr);
    return m_routes;
}

QStackedWidget *AppRouter::view(QWidget *parent)
{
    if (!m_view) {
        m_view = new QStackedWidget(parent);
        m_view->setObjectName(QStringLiteral("routerView"));
        // Esc, Alt+Left and the mouse's back button lead back from every page.
        const QPointer<AppRouter> self(this);
        new PageBackKeys(
            m_view, [self] { return self && self->canPop(); },
            [self] {
                if (self)
                    self->pop();
            },
            m_view);
        for (const Entry &entry : std::as_const(m_stack)) {
            if (entry.page)
                m_view->addWidget(entry.page);
        }
        showTop();
    }
    return m_view;
}

void AppRouter::setPage(const QString &routeName, PageBuilder builder)
{
    m_pages.insert(routeName, std::move(builder));
}

void AppRouter::replaceAll(const QList<Route> &routes)
{
    enqueue(Kind::replaceAll, routes);
}

void AppRouter::replace(const Route &route)
{
    enqueue(Kind::replace, {route});
}

void AppRouter::replacePath(const QString &path)
{
    enqueue(Kind::replace, {Route{QString(), path, {}, {}, {}, {}}});
}

void AppRouter::push(const Route &route)
{
    enqueue(Kind::push, {route});
}

void AppRouter::pushPath(const QString &path)
{
    enqueue(Kind::push, {Route{QString(), path, {}, {}, {}, {}}});
}

void AppRouter::navigate(const Route &route)
{
    enqueue(Kind::navigate, {route});
}

void AppRouter::pop()
{
    enqueue(Kind::pop, {});
}

QString AppRouter::currentPath() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().route.path;
}

QList<Route> AppRouter::stack() const
{
    QList<Route> routes;
    for (const Entry &entry : m_stack)
        routes << entry.route;
    return routes;
}

QWidget *AppRouter::currentPage() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().page.data();
}

void AppRouter::enqueue(Kind kind, QList<Route> routes)
{
    // Asked for while a guard checks another navigation: a redirect of that one.
    m_queue.append(Navigation{kind, std::move(routes), m_checking ? *m_checking + 1 : 0});
    if (m_running)
        return;
    m_running = true;
    while (!m_queue.isEmpty())
        run(m_queue.takeFirst());
    m_running = false;
}

void AppRouter::run(const Navigation &navigation)
{
    if (navigation.kind == Kind::pop) {
        if (m_stack.size() > 1) {
            dropTop();
            showTop();
            // Back where the keyboard was, not on the first control of the page (or along the
            // tab chain from the page that went); bars the page lends out show again after
            // its next frame.
            const Entry &shown = m_stack.last();
            // Where it went meanwhile with nothing in its place (the invitations badge, gone with
            // the last invitation answered on the page that leaves), where the page opens.
            FocusTrap::focus(shown.focusBefore && !RetiredViews::isRetired(shown.focusBefore)
                                 ? shown.focusBefore.data()
                                 : FocusHandOver::counterpart(shown.page, shown.focusKey),
                             FocusTrap::reasonBack(), shown.page);
            Q_EMIT navigated();
        }
        return;
    }

    QList<RouteMatch> matches;
    for (const Route &route : navigation.routes) {
        auto match = resolve(route);
        if (!match) {
            Log::note(StringColors::red(QStringLiteral("No route matches the path ") + route.path));
            return;
        }
        matches << *match;
    }
    if (navigation.redirects > maxRedirects) {
        Log::error(QStringLiteral("Navigation to %1 dropped after %2 redirects")
                       .arg(matches.isEmpty() ? QString() : matches.last().route.path)
                       .arg(navigation.redirects));
        return;
    }
    for (const RouteMatch &match : std::as_const(matches)) {
        if (!passes(match, navigation.redirects))
            return;
    }

    switch (navigation.kind) {
    case Kind::replaceAll:
        while (!m_stack.isEmpty())
            dropTop();
        break;
    case Kind::replace:
        // The same page for other child routes ("/calendar" to "/chat"): the page stays in
        // place (the services page keeps its state; the guard chose the section).
        if (!m_stack.isEmpty() && matches.size() == 1 && m_stack.last().page &&
            m_stack.last().route.name == matches.last().route.name &&
            m_stack.last().route.params == matches.last().route.params) {
            m_stack.last().route.path = shownPath(matches.last());
            m_stack.last().route.args = matches.last().route.args;
            matches.clear();
            break;
        }
        if (!m_stack.isEmpty())
            dropTop();
        break;
    case Kind::navigate: {
        const QString path = shownPath(matches.last());
        qsizetype found = -1;
        for (qsizetype i = 0; i < m_stack.size(); ++i) {
            if (m_stack[i].route.path == path)
                found = i;
        }
        if (found >= 0) {
            while (m_stack.size() > found + 1)
                dropTop();
            matches.clear();
        }
        break;
    }
    case Kind::push:
    case Kind::pop:
        break;
    }
    for (const RouteMatch &match : std::as_const(matches))
        enter(match);
    showTop();
    // A page entered opens with the keyboard where its person types first, not on Back, where
    // the stack's own choice along the tab chain would leave it.
    if (!matches.isEmpty() && m_view)
        PageFocus::enter(m_stack.last().page);
    Q_EMIT navigated();
}

std::optional<RouteMatch> AppRouter::resolve(const Route &route)
{
    auto match = RouteTable::match(routes(), route.path);
    if (!match)
        return std::nullopt;
    // A route value carries its own record; a path gets one made from its parameters.
    if (!std::holds_alternative<std::monostate>(route.args))
        match->route.args = route.args;
    return match;
}

bool AppRouter::passes(const RouteMatch &match, int redirects)
{
    for (const RouteMatch &step : matchChain(match)) {
        for (RouteGuard *guard : step.entry->guards) {
            m_checking = redirects;
            const bool proceed = guard->canNavigate(step, *this);
            m_checking.reset();
            if (!proceed)
                return false;
        }
    }
    return true;
}

QList<RouteMatch> AppRouter::matchChain(const RouteMatch &match)
{
    QList<RouteMatch> chain{match};
    for (const RouteMatch &child : match.children)
        chain << matchChain(child);
    return chain;
}

QString AppRouter::shownPath(const RouteMatch &match)
{
    const RouteMatch *deepest = &match;
    while (!deepest->children.isEmpty())
        deepest = &deepest->children.first();
    return deepest->route.path;
}

void AppRouter::enter(const RouteMatch &match)
{
    // The stack holds the route the user sees: the deepest match carries the full path.
    Route route = match.route;
    route.path = shownPath(match);
    const PageBuilder builder = m_pages.value(match.route.name);
    QWidget *page = builder ? builder(route) : nullptr;
    if (!page) {
        Log::note(StringColors::yellow(QStringLiteral("No page for the route ") + route.name));
        page = AppPages::notBuiltPage(route);
    }
    page->setObjectName(route.name);
    if (!m_stack.isEmpty() && m_stack.last().page) {
        // The control that opened the page, also a card clicked that takes no focus from the
        // pointer; opened from a menu's row, the page gives the focus back to the menu's opener.
        QWidget *focus = FocusTrap::outsideMenus(FocusTrap::openerNow());
        const bool within = focus && m_stack.last().page->isAncestorOf(focus);
        m_stack.last().focusBefore = within ? focus : nullptr;
        m_stack.last().focusKey = within ? FocusHandOver::keyOf(focus) : FocusHandOver::Key();
    }
    m_stack.append(Entry{route, page, {}, {}});
    if (m_view)
        m_view->addWidget(page);
}

void AppRouter::dropTop()
{
    const Entry entry = m_stack.takeLast();
    if (!entry.page)
        return;
    // The page may be the one that asked for this navigation: it goes once control has left it.
    if (m_view)
        m_view->removeWidget(entry.page);
    RetiredViews::retire(entry.page);
}

void AppRouter::showTop()
{
    if (m_view && !m_stack.isEmpty() && m_stack.last().page)
        m_view->setCurrentWidget(m_stack.last().page);
}
