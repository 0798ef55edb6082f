/*
 * Brings the window up in a fixed order: the root page's builder is registered, the router's view
 * is laid in, the window becomes active, and only then is the route entered.
 */
#include "router_window.h"

#include "router/app_router.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

bool RouterWindow::show(AppRouter &router, QSize size)
{
    router.setPage(QStringLiteral("ServicesRoute"), [this](const Route &) {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        opener = new QPushButton(QStringLiteral("Open"));
        column->addWidget(opener);
        return page;
    });
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(router.view());
    window.resize(size);
    window.show();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    router.replacePath(QStringLiteral("/"));
    // The builder sets `opener`, so the wait first tests that the button exists at all.
    if (!QTest::qWaitFor([this] { return opener && opener->isVisible(); }))
        return false;
    opener->setFocus(Qt::TabFocusReason);
    return true;
}
