#include "utils/corvane/answer_reader.h"

#include "utils/extensions/json_reader.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// "starttime"/"endtime" given as (new Date(year, month, day[, h[, min[, s[, ms]]]])).getTime(),
// with the comma after it kept.
const QRegularExpression &scriptDateCall()
{
    static const QRegularExpression rx(QStringLiteral(
        R"re(("starttime"|"endtime")\s*\:\s*\(\s*new\s*Date\(\s*([0-9]+)\s*,\s*([0-9]+)\s*,\s*([0-9]+)\s*(?:,\s*([0-9]+))?(?:,\s*([0-9]+))?(?:,\s*([0-9]+))?(?:,\s*([0-9]+))?\)\)\.getTime\(\s*\)(,?))re"));
    return rx;
}

// "endDate", "post_date" and "channel_post_date" given as (new Date(<milliseconds>[.d])).
const QRegularExpression &scriptMillisDate()
{
    static const QRegularExpression rx(QStringLiteral(
        R"re(("endDate"|"(?:channel_)?post_date")\s*\:\s*\(\s*new\s*Date\(\s*([0-9]+)[\.]?[0-9]?\)\))re"));
    return rx;
}

// The key projectid written without quotes.
const QRegularExpression &bareProjectIdKey()
{
    static const QRegularExpression rx(QStringLiteral(R"re(([{,])\s*projectid:)re"));
    return rx;
}

// An event's "actors" object, up to the first two closing braces in a row.
const QRegularExpression &actorsObject()
{
    static const QRegularExpression rx(QStringLiteral(R"re("actors":\{.+?(?=\}\})\}\})re"));
    return rx;
}

// Inside "actors": the keys involvement, state, email and me written without quotes.
const QRegularExpression &bareActorKey()
{
    static const QRegularExpression rx(QStringLiteral(R"re((involvement|state|email|me)\:)re"));
    return rx;
}

// Replaces every match of `rx` in `text` by what `replacement` makes of it.
template <typename F>
QString replaceMatches(const QString &text, const QRegularExpression &rx, F replacement)
{
    auto it = rx.globalMatch(text);
    if (!it.hasNext())
        return text;
    QString out;
    qsizetype last = 0;
    while (it.hasNext()) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += replacement(match);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// How many of each unit fit into the 10,000 years a date can span. A field beyond its bound
// cannot give a readable date, and below the bounds the sums stay far inside 64 bits.
constexpr qint64 maxDays = 3'660'000;
constexpr qint64 scriptDateBounds[] = {
    9999, 120'000, maxDays, maxDays * 24, maxDays * 1440, maxDays * 86400, maxDays * 86'400'000};

Json asAnswer(Json value)
{
    if (value.is_object())
        return value;
    return Json{{"success", std::move(value)}};
}

std::optional<Json> tryRead(const QString &text, const JsonKeptMembers *keep, std::string *failure)
{
    try {
        const std::string utf8 = text.toStdString();
        return keep ? readJsonKeeping(utf8, *keep) : readJson(utf8);
    } catch (const JsonReadError &error) {
        *failure = error.what();
        return std::nullopt;
    }
}

} // namespace

namespace AnswerReader {

std::optional<qint64> scriptDateMillis(qint64 year, qint64 month, qint64 day, qint64 hour,
                                       qint64 minute, qint64 second, qint64 millis)
{
    const qint64 fields[] = {year, month, day, hour, minute, second, millis};
    for (int i = 0; i < 7; ++i) {
        if (fields[i] < 0 || fields[i] > scriptDateBounds[i])
            return std::nullopt;
    }
    second += millis / 1000;
    millis %= 1000;
    minute += second / 60;
    second %= 60;
    hour += minute / 60;
    minute %= 60;
    day += hour / 24;
    hour %= 24;
    if (day > 2 * maxDays)
        return std::nullopt;
    const QDate date = QDate(int(year), 1, 1).addMonths(int(month - 1)).addDays(day - 1);
    const QTime clock{int(hour), int(minute), int(second), int(millis)};
    const QDateTime time(date, clock);
    if (time.isValid())
        return time.toMSecsSinceEpoch();
    // A local time that a clock change skips (02:30 when the clocks go from 02:00 to 03:00) is
    // read with the offset in force before the change, as a script's date constructor does
    // (it becomes 03:30), rather than leaving the whole answer unreadable.
    const QDateTime asUtc(date, clock, Qt::UTC);
    if (!asUtc.isValid())
        return std::nullopt;
    const qint64 utcMillis = asUtc.toMSecsSinceEpoch();
    const int offsetBefore = QDateTime::fromMSecsSinceEpoch(utcMillis - 86400000).offsetFromUtc();
    return utcMillis - qint64(offsetBefore) * 1000;
}

QString repairEscapesAndScriptDates(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    s = replaceMatches(s, scriptDateCall(), [](const QRegularExpressionMatch &m) {
        qint64 fields[7] = {};
        for (int group = 2; group <= 8; ++group) {
            if (!m.capturedLength(group))
                continue;
            bool ok = false;
            fields[group - 2] = m.capturedView(group).toLongLong(&ok);
            // Digits beyond 64 bits: no date, and no silent zero either.
            if (!ok)
                return m.captured(0);
        }
        const auto millis = scriptDateMillis(fields[0], fields[1], fields[2], fields[3], fields[4],
                                             fields[5], fields[6]);
        if (!millis)
            return m.captured(0);
        return m.captured(1) + QLatin1Char(':') + QString::number(*millis) + m.captured(9);
    });
    return replaceMatches(s, scriptMillisDate(), [](const QRegularExpressionMatch &m) {
        return m.captured(1) + QStringLiteral(": ") + m.captured(2);
    });
}

QString repairBareKeysAndActors(const QString &text)
{
    QString s = replaceMatches(text, bareProjectIdKey(), [](const QRegularExpressionMatch &m) {
        return m.captured(1) + QStringLiteral("\"projectid\":");
    });
    s = replaceMatches(s, actorsObject(), [](const QRegularExpressionMatch &m) {
        QString actors = m.captured(0);
        actors.replace(QStringLiteral(":'"), QStringLiteral(":\""));
        actors.replace(QStringLiteral("',"), QStringLiteral("\","));
        actors.replace(QStringLiteral("'}"), QStringLiteral("\"}"));
        return replaceMatches(actors, bareActorKey(), [](const QRegularExpressionMatch &key) {
            return QLatin1Char('"') + key.captured(1) + QStringLiteral("\":");
        });
    });
    s.replace(QStringLiteral("\"recurrence-id\":none"), QStringLiteral("\"recurrence-id\":null"));
    return s;
}

Reading read(const QString &text, const JsonKeptMembers *keep)
{
    std::string failure;
    if (auto value = tryRead(text, keep, &failure))
        return {asAnswer(std::move(*value)), std::nullopt};
    const QString repaired = repairEscapesAndScriptDates(text);
    if (auto value = tryRead(repaired, keep, &failure))
        return {asAnswer(std::move(*value)), std::nullopt};
    if (auto value = tryRead(repairBareKeysAndActors(repaired), keep, &failure))
        return {asAnswer(std::move(*value)), std::nullopt};
    return {Json{{"returncode", "parse_error"}}, std::move(failure)};
}

Reading read(std::string_view utf8, const JsonKeptMembers *keep)
{
    try {
        return {asAnswer(keep ? readJsonKeeping(utf8, *keep) : readJson(utf8)), std::nullopt};
    } catch (const JsonReadError &) {
        // Text that is not valid UTF-8 is read with its bad bytes replaced, as the repairs are.
        return read(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), keep);
    }
}

} // namespace AnswerReader
