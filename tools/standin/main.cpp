// The local stand-in service: the service double of the tests, serving the demo team on
// 127.0.0.1 so that the client can be run and walked by hand without the real service.
//
//   corvane-standin [--port N] [--address-file FILE]
//                   [--people N] [--projects N] [--channels N] [--messages N]
//
// The four numbers add a large generated team to the demo one (to measure the client with many
// people, projects and long channels). It prints its address and the demo sign-in, and runs until
// it is stopped.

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
    const QCommandLineOption peopleOption(
        QStringLiteral("people"), QStringLiteral("Generated people to add to the demo team."),
        QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption projectsOption(QStringLiteral("projects"),
                                            QStringLiteral("Generated projects to add."),
                                            QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption channelsOption(
        QStringLiteral("channels"),
        QStringLiteral("Chat channels of the first generated projects."), QStringLiteral("count"),
        QStringLiteral("0"));
    const QCommandLineOption messagesOption(QStringLiteral("messages"),
                                            QStringLiteral("Messages in each generated channel."),
                                            QStringLiteral("count"), QStringLiteral("0"));
    for (const auto *option : {&peopleOption, &projectsOption, &channelsOption, &messagesOption})
        parser.addOption(*option);
    parser.process(app);

    DemoTeam::Crowd crowd;
    const std::pair<const QCommandLineOption *, int *> counts[] = {
        {&peopleOption, &crowd.people},
        {&projectsOption, &crowd.projects},
        {&channelsOption, &crowd.channels},
        {&messagesOption, &crowd.messages}};
    for (const auto &[option, count] : counts) {
        bool ok = false;
        *count = parser.value(*option).toInt(&ok);
        if (!ok || *count < 0 || *count > 1000000) {
            std::fprintf(stderr, "corvane-standin: not a count: %s\n",
                         qPrintable(parser.value(*option)));
            return 2;
        }
    }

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
    DemoService demo(service, DemoTeam::make(QDateTime::currentDateTime(), crowd));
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
