#include "corvane_application.h"
#include "framework/detached.h"
#include "framework/frame_callbacks.h"
#include "framework/heap.h"
#include "main_app.h"
#include "main_window.h"
#include "pages/login/login_page.h"
#include "router/app_router.h"
#include "startup.h"
#include "utils/corvane/corvane.h"
#include "utils/figma_config.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "widgets/theme_manager.h"
#include "widgets/view/accessible_control.h"

#include <QCommandLineParser>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// For the cold-start measurement only: quits once the sign-in form has been on screen for a
// whole painted frame.
void quitAfterSignInFrame(QWidget *window, bool formSeen = false)
{
    FrameCallbacks::instance().addPostFrameCallback(window, [window, formSeen] {
        auto *page = window->findChild<LoginPage *>();
        const bool form = page && page->phase() == LoginPageState::form;
        if (formSeen && form) {
            QCoreApplication::quit();
            return;
        }
        quitAfterSignInFrame(window, form);
        window->update();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    Heap::keepLargeBlocksMapped();
    CorvaneApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    // Developer options: another service than the built-in one (the local stand-in, say),
    // another design service with a certificate to trust for it, the exit the cold-start
    // benchmark measures, and a route to open over the first page (a tool that the toolbox
    // list does not offer opens only by its route).
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption serviceOption(
        QStringLiteral("service"),
        QStringLiteral("Address of the service to use instead of the built-in one."),
        QStringLiteral("address"));
    const QCommandLineOption quitOption(
        QStringLiteral("quit-after-first-frame"),
        QStringLiteral("Quit once the first page has been painted (start-up measurement)."));
    const QCommandLineOption figmaServiceOption(
        QStringLiteral("figma-service"),
        QStringLiteral("Address of the design service to use instead of the built-in one."),
        QStringLiteral("address"));
    const QCommandLineOption figmaCaOption(
        QStringLiteral("figma-ca"),
        QStringLiteral("Certificate (PEM file) to trust as an authority for the design service."),
        QStringLiteral("file"));
    const QCommandLineOption routeOption(
        QStringLiteral("route"),
        QStringLiteral("Route to open over the first page (\"/toolbox/database_viewer\")."),
        QStringLiteral("path"));
    parser.addOption(serviceOption);
    parser.addOption(figmaServiceOption);
    parser.addOption(figmaCaOption);
    parser.addOption(quitOption);
    parser.addOption(routeOption);
    parser.process(app);
    if (parser.isSet(serviceOption)) {
        const QUrl service(parser.value(serviceOption), QUrl::StrictMode);
        if (!service.isValid() || !service.scheme().startsWith(QLatin1String("http")) ||
            service.host().isEmpty()) {
            std::fprintf(stderr, "corvane: not a service address: %s\n",
                         qPrintable(parser.value(serviceOption)));
            return 2;
        }
        ServiceConfig::setBaseUrl(service);
        ServiceConfig::setWebUrl(service);
        ServiceConfig::setDomain(service.host());
    }
    if (parser.isSet(figmaServiceOption)) {
        const QUrl design(parser.value(figmaServiceOption), QUrl::StrictMode);
        if (!design.isValid() || design.scheme() != QLatin1String("https") ||
            design.host().isEmpty()) {
            std::fprintf(stderr, "corvane: not a design service address: %s\n",
                         qPrintable(parser.value(figmaServiceOption)));
            return 2;
        }
        FigmaConfig::setApiUrl(design);
        // Its file addresses name the same host.
        FigmaConfig::setWebHost(
            design.port() < 0 ? design.host()
                              : QStringLiteral("%1:%2").arg(design.host()).arg(design.port()));
    }
    if (parser.isSet(figmaCaOption)) {
        const QList<QSslCertificate> authorities =
            QSslCertificate::fromPath(parser.value(figmaCaOption), QSsl::Pem);
        if (authorities.isEmpty()) {
            std::fprintf(stderr, "corvane: no certificate in %s\n",
                         qPrintable(parser.value(figmaCaOption)));
            return 2;
        }
        FigmaConfig::setExtraCaCertificates(authorities);
    }
    const bool quitAfterFrame =
        parser.isSet(quitOption) || qEnvironmentVariableIsSet("CORVANE_QUIT_AFTER_FIRST_FRAME");

    // Screen readers (and the end-to-end tests) see the controls the client draws itself.
    installAccessibleControls();
    // The look comes before the first window.
    ThemeManager::instance().installApplicationLook();
    MainWindow window;
    window.resize(800, 600);

    const QString route = parser.value(routeOption);
    auto steps = Startup::applicationSteps(window, [&window, quitAfterFrame, route] {
        auto *root = new MainApp(Settings::instance(), Corvane::instance(), &window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(root);
        // The window is on screen already.
        root->show();
        // Behind the first page's navigation; the sign-in guard answers it as any other.
        if (!route.isEmpty())
            root->router().pushPath(route);
        if (quitAfterFrame)
            quitAfterSignInFrame(&window);
    });
    detached(Startup::run(std::move(steps)), QStringLiteral("Start-up"));
    return app.exec();
}
