// The local stand-in service: the service double of the tests, serving the demo team on
// 127.0.0.1 so that the client can be run and walked by hand without the real service.
//
//   corvane-standin [--port N] [--address-file FILE]
//
// It prints its address and the demo sign-in, and runs until it is stopped.

#include "demo_service.h"
#include "fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves a demo team to the Corvane client on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption addressOption(
        QStringLiteral("address-file"),
        QStringLiteral("Write the service's address to this file once it listens."),
        QStringLiteral("file"));
    parser.addOption(portOption);
    parser.addOption(addressOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "corvane-standin: not a port: %s\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }

    FakeService service(nullptr, quint16(port));
    if (!service.isListening())
        return 1;
    DemoService demo(service, DemoTeam::make());
    demo.scriptAll();

    const QString address = service.baseUrl().toString();
    if (parser.isSet(addressOption)) {
        // Written whole or not at all: whoever waits for the file reads a complete address.
        QSaveFile file(parser.value(addressOption));
        if (!file.open(QIODevice::WriteOnly) || file.write(address.toUtf8() + '\n') < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "corvane-standin: cannot write %s\n",
                         qPrintable(parser.value(addressOption)));
            return 1;
        }
    }
    std::printf("Corvane stand-in service on %s\n", qPrintable(address));
    std::printf("Demo sign-in: %s / %s\n", qPrintable(demo.team().loginName),
                qPrintable(demo.team().password));
    std::fflush(stdout);
    return app.exec();
}
