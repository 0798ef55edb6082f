// The local stand-in service: the service double of the tests, serving the demo team on
// 127.0.0.1 so that the client can be run and walked by hand without the real service.
//
//   corvane-standin [--port N] [--port-file FILE] [--address-file FILE]
//
// It prints its address and the demo sign-in, and runs until it is stopped. With a port file it
// listens on the port it used the last time, when that is free: the addresses the client
// keeps of the demo team's pictures carry the port, and stay good across restarts.

#include "demo_service.h"
#include "fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace {

// Writes `data` to `path` whole or not at all.
bool writeWhole(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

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
    const QCommandLineOption portFileOption(
        QStringLiteral("port-file"),
        QStringLiteral("Listen on the port this file names when it is free, and keep the port "
                       "used in it."),
        QStringLiteral("file"));
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    parser.addOption(addressOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "corvane-standin: not a port: %s\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }

    std::unique_ptr<FakeService> listening;
    const QString portFile = parser.value(portFileOption);
    if (port == 0 && !portFile.isEmpty()) {
        QFile kept(portFile);
        const uint keptPort = kept.open(QIODevice::ReadOnly)
                                  ? QString::fromLatin1(kept.readAll()).trimmed().toUInt()
                                  : 0;
        if (keptPort > 0 && keptPort <= 65535) {
            listening = std::make_unique<FakeService>(nullptr, quint16(keptPort));
            if (!listening->isListening()) {
                std::fprintf(stderr, "corvane-standin: port %u is taken, using another\n",
                             keptPort);
                listening.reset();
            }
        }
    }
    if (!listening)
        listening = std::make_unique<FakeService>(nullptr, quint16(port));
    FakeService &service = *listening;
    if (!service.isListening())
        return 1;
    if (!portFile.isEmpty() && !writeWhole(portFile, QByteArray::number(service.port()) + '\n')) {
        std::fprintf(stderr, "corvane-standin: cannot write %s\n", qPrintable(portFile));
        return 1;
    }
    DemoService demo(service, DemoTeam::make());
    demo.scriptAll();

    const QString address = service.baseUrl().toString();
    if (parser.isSet(addressOption)) {
        // Written whole or not at all: whoever waits for the file reads a complete address.
        if (!writeWhole(parser.value(addressOption), address.toUtf8() + '\n')) {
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
