/*
 * Turns a gateway request body back into its header and commands. read checks every command line
 * twice, with a pattern for the framing and with BlockReader for the values, and throws at the
 * first line that fails, so no half-read batch is returned.
 */
#include "gateway_batch.h"

#include "block_reader.h"

#include <QRegularExpression>

using BlockReader::BlockReadError;

Json GatewayCommand::argsObject() const
{
    return BlockReader::pairsToObject(args);
}

QString GatewayBatch::token() const
{
    // Written as i + 1 < size because size - 1 would wrap around for an empty header. In ["TH" 3
    // "PageUID" dummy "token" "abc"] the match is at index 4 and index 5 is the answer.
    for (std::size_t i = 0; i + 1 < header.size(); ++i) {
        if (header[i] == "token" && header[i + 1].is_string())
            return fromStd(header[i + 1].get<std::string>());
    }
    return {};
}

QStringList GatewayBatch::commandNames() const
{
    QStringList names;
    for (const GatewayCommand &command : commands)
        names << command.name;
    return names;
}

GatewayBatch GatewayBatch::read(const QByteArray &body)
{
    // The line's own framing, so that the argument text is kept exactly as sent; the
    // whole line is then read as block notation as well, which checks the arguments.
    static const QRegularExpression commandLine(
        QStringLiteral(R"(^\["(?:[^"^]|\^.)*" -?[0-9]+ \[(.*)\]\]$)"));

    // Even an empty body gives one line, so first() is valid. A line feed at the end of the body
    // gives an empty last line, which is refused as a command.
    const QStringList lines = QString::fromUtf8(body).split(u'\n');
    GatewayBatch batch;
    batch.header = BlockReader::read(lines.first());
    if (!batch.header.is_array() || batch.header.empty() || batch.header[0] != "TH")
        throw BlockReadError("gateway header line expected, got: " + toStd(lines.first()));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // The capture is greedy and stops before the final two brackets, so nested lists stay
        // whole: ["a" 0 [1 [2]]] captures 1 [2].
        const auto match = commandLine.match(line);
        if (!match.hasMatch())
            throw BlockReadError("gateway command line expected, got: " + toStd(line));
        const Json parts = BlockReader::read(line);
        if (!parts.is_array() || parts.size() != 3 || !parts[0].is_string() ||
            !parts[1].is_number_integer() || !parts[2].is_array())
            throw BlockReadError("gateway command line expected, got: " + toStd(line));
        GatewayCommand command;
        command.name = fromStd(parts[0].get<std::string>());
        command.position = parts[1].get<int>();
        command.argsText = match.captured(1);
        command.args = parts[2];
        batch.commands << command;
    }
    return batch;
}
