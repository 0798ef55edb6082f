// The local stand-in service: the service double of the tests, serving the demo team on
// 127.0.0.1 so that the client can be run and walked by hand without the real service, and
// the design service (HTTP/2 on TLS) on a port of its own.
//
//   corvane-standin [--port N] [--port-file FILE] [--address-file FILE]
//                   [--figma-port N] [--figma-address-file FILE] [--figma-ca-file FILE]
//                   [--people N] [--projects N] [--channels N] [--messages N]
//                   [--slow-chat-overview MS] [--calendar-file FILE] [--chat-file FILE]
//                   [--latency MS] [--refuse COMMAND[,COMMAND...]]
//
// `--people`, `--projects`, `--channels` and `--messages` add a large generated team to the demo
// one (to measure the client with many people, projects and long channels);
// `--slow-chat-overview` answers the chat overview's mode lists only after that many
// milliseconds, so that their loading can be seen; `--calendar-file` keeps what the client does
// to the calendar in that file (the events it makes, its replies, edits and deletions, of the
// demo week's events too), so that it is there again in the next run; `--chat-file` keeps the
// chat so (the messages posted, the client's reads, holds, tags and questions). `--latency`
// and `--refuse` make it behave as a real service may: every answer comes that many
// milliseconds late, give or take a quarter (so answers may overtake each other), and the
// commands named get the service's failure answer and change nothing. It prints its
// addresses, the demo sign-in, the design token and a design file address, and runs until it is
// stopped. With a port file it listens on the port it used the last time, when that is free: the
// addresses the client keeps of the demo team's pictures carry the port, and stay good across
// restarts.

#include "demo_figma.h"
#include "demo_service.h"
#include "fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>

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
    const QCommandLineOption figmaPortOption(
        QStringLiteral("figma-port"), QStringLiteral("Port of the design service (0: a free one)."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption figmaAddressOption(
        QStringLiteral("figma-address-file"),
        QStringLiteral("Write the design service's address to this file once it listens."),
        QStringLiteral("file"));
    const QCommandLineOption figmaCaOption(
        QStringLiteral("figma-ca-file"),
        QStringLiteral("Write the design service's certificate (PEM) to this file."),
        QStringLiteral("file"));
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    parser.addOption(addressOption);
    parser.addOption(figmaPortOption);
    parser.addOption(figmaAddressOption);
    parser.addOption(figmaCaOption);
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
    const QCommandLineOption slowOverviewOption(
        QStringLiteral("slow-chat-overview"),
        QStringLiteral("Answer the chat overview's mode lists after this many milliseconds."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption calendarFileOption(
        QStringLiteral("calendar-file"),
        QStringLiteral("Keep the client's changes to the calendar in this file across runs."),
        QStringLiteral("file"));
    const QCommandLineOption chatFileOption(
        QStringLiteral("chat-file"),
        QStringLiteral("Keep the chat's posts and the client's changes to it in this file across "
                       "runs."),
        QStringLiteral("file"));
    const QCommandLineOption latencyOption(
        QStringLiteral("latency"),
        QStringLiteral("Answer every command of the service (sign-in, calendar, chat, the change "
                       "poll) this many milliseconds late, give or take a quarter, so that "
                       "answers may overtake each other."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption refuseOption(
        QStringLiteral("refuse"),
        QStringLiteral("Give these commands (separated by commas, e.g. "
                       "calendar.event.set,chat.postmsg) the service's failure answer; they "
                       "change nothing."),
        QStringLiteral("commands"));
    for (const auto *option :
         {&peopleOption, &projectsOption, &channelsOption, &messagesOption, &slowOverviewOption,
          &calendarFileOption, &chatFileOption, &latencyOption, &refuseOption})
        parser.addOption(*option);
    parser.process(app);

    // What a run keeps is taken by every later start up to the last day, and by none after.
    if (QDate::currentDate() > DemoTeam::lastDay()) {
        std::fprintf(stderr, "corvane-standin: the demo week is made around days up to %s\n",
                     qPrintable(DemoTeam::lastDay().toString(Qt::ISODate)));
        return 1;
    }

    DemoTeam::Crowd crowd;
    int overviewDelayMs = 0;
    int latencyMs = 0;
    const std::pair<const QCommandLineOption *, int *> counts[] = {
        {&peopleOption, &crowd.people},          {&projectsOption, &crowd.projects},
        {&channelsOption, &crowd.channels},      {&messagesOption, &crowd.messages},
        {&slowOverviewOption, &overviewDelayMs}, {&latencyOption, &latencyMs}};
    for (const auto &[option, count] : counts) {
        bool ok = false;
        *count = parser.value(*option).toInt(&ok);
        if (!ok || *count < 0 || *count > 1000000) {
            std::fprintf(stderr, "corvane-standin: not a count: %s\n",
                         qPrintable(parser.value(*option)));
            return 2;
        }
    }

    const auto portOf = [&parser](const QCommandLineOption &option) -> std::optional<quint16> {
        bool ok = false;
        const uint port = parser.value(option).toUInt(&ok);
        if (!ok || port > 65535) {
            std::fprintf(stderr, "corvane-standin: not a port: %s\n",
                         qPrintable(parser.value(option)));
            return std::nullopt;
        }
        return quint16(port);
    };
    const std::optional<quint16> port = portOf(portOption);
    const std::optional<quint16> figmaPort = portOf(figmaPortOption);
    if (!port || !figmaPort)
        return 2;

    // The port of the last run, when it is free.
    std::unique_ptr<FakeService> listening;
    const QString portFile = parser.value(portFileOption);
    if (*port == 0 && !portFile.isEmpty()) {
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
        listening = std::make_unique<FakeService>(nullptr, *port);
    FakeService &service = *listening;
    FakeService design(nullptr, *figmaPort, FakeService::Protocol::http2);
    if (!service.isListening() || !design.isListening())
        return 1;
    DemoService demo(service, DemoTeam::make(QDateTime::currentDateTime(), crowd));
    demo.scriptAll();
    demo.setChatOverviewDelay(overviewDelayMs);
    // Only commands the stand-in answers can be refused: a name mistyped would refuse nothing.
    QSet<QString> refused;
    for (const QString &names : parser.values(refuseOption)) {
        for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!service.answersCommand(name.trimmed())) {
                std::fprintf(stderr, "corvane-standin: --refuse: no command \"%s\"\n",
                             qPrintable(name.trimmed()));
                return 2;
            }
            refused.insert(name.trimmed());
        }
    }
    service.refuseCommands(refused);
    service.setLatency(latencyMs);
    // The chat after the calendar: the discussions of the meetings the client made need their
    // meetings.
    for (const auto &[option, keep] : {std::pair{&calendarFileOption, &DemoService::keepCalendar},
                                       std::pair{&chatFileOption, &DemoService::keepChat}}) {
        if (!parser.isSet(*option))
            continue;
        const QString refusal = (demo.*keep)(parser.value(*option));
        if (!refusal.isEmpty()) {
            std::fprintf(stderr, "corvane-standin: %s\n", qPrintable(refusal));
            return 1;
        }
    }
    DemoFigma figma(design, service);
    figma.scriptAll();

    const QString address = service.baseUrl().toString();
    const QString designAddress = design.baseUrl().toString();
    // Written whole or not at all: whoever waits for a file reads it complete. The address
    // files are written last, so that the certificate is there once they are.
    const auto writeFile = [&parser](const QCommandLineOption &option, const QByteArray &bytes) {
        if (!parser.isSet(option))
            return true;
        QSaveFile file(parser.value(option));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            return true;
        std::fprintf(stderr, "corvane-standin: cannot write %s\n",
                     qPrintable(parser.value(option)));
        return false;
    };
    // Said before the address files are written: whoever waits for them finds the sign-in
    // already in the log.
    std::printf("Corvane stand-in service on %s\n", qPrintable(address));
    std::printf("Demo sign-in: %s / %s\n", qPrintable(demo.team().loginName),
                qPrintable(demo.team().password));
    if (latencyMs > 0)
        std::printf("Answering %d ms late, give or take %d ms\n", latencyMs, latencyMs / 4);
    if (!refused.isEmpty()) {
        QStringList names(refused.begin(), refused.end());
        names.sort();
        std::printf("Refusing %s\n", qPrintable(names.join(QStringLiteral(", "))));
    }
    std::printf("Design service on %s (HTTP/2)\n", qPrintable(designAddress));
    std::printf("Design token: %s\n", DemoFigma::token);
    std::printf("Design file: %s\n",
                figma.pageUrls().constFirst().toString(QUrl::FullyEncoded).toUtf8().constData());
    std::fflush(stdout);

    if (!writeFile(portFileOption, QByteArray::number(service.port()) + '\n') ||
        !writeFile(figmaCaOption, design.certificate().toPem()) ||
        !writeFile(figmaAddressOption, designAddress.toUtf8() + '\n') ||
        !writeFile(addressOption, address.toUtf8() + '\n'))
        return 1;

    return app.exec();
}
