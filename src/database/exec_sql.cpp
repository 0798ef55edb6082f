/*
 * Cuts a SQL script into statements and runs them one after another on a connection. `execSql`
 * takes the pieces from `cutStatements` in script order, logs each and stores its outcome. A
 * failing statement is recorded in its result and the loop goes on, so callers must look at the
 * results rather than wait for an exception. Neither function opens a transaction of its own.
 */
#include "database/exec_sql.h"

#include "database/sqlite_connection.h"
#include "framework/log.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_colors.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <chrono>

namespace {

std::chrono::microseconds elapsed(const QElapsedTimer &timer)
{
    return std::chrono::microseconds(timer.nsecsElapsed() / 1000);
}

void note(const QString &text)
{
    Log::note(StringColors::greenBold(text));
}

QString took(const QElapsedTimer &timer)
{
    DurationEx::ShortTextOptions options;
    options.precise = true;
    return DurationEx::shortText(elapsed(timer), options);
}

} // namespace

QStringList ExecSql::cutStatements(const QString &script)
{
    // One pass that knows whether it stands inside a single-quoted text: a "--" or a ";" there
    // is part of the text ('x--y' keeps its "--y"); outside, "--" starts a comment that runs to
    // the end of its line, and ";" ends a statement. A doubled quote ('it''s') leaves the text
    // and enters it again, which keeps the tracking right.
    QStringList statements;
    QString current;
    bool quoted = false;
    // Runs at each semicolon and once at the end, for a last statement without one. Trimming first
    // makes the blank piece in "a;;b" vanish.
    auto flush = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
        current.clear();
    };
    const qsizetype length = script.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted) {
            if (c == QLatin1Char('-') && i + 1 < length && script.at(i + 1) == QLatin1Char('-')) {
                // Stops just before the newline, which the next turn appends as ordinary text, so
                // the words around a comment stay apart: "a--x", newline, "b" does not become
                // "ab".
                while (i + 1 < length && script.at(i + 1) != QLatin1Char('\n'))
                    ++i;
                continue;
            }
            if (c == QLatin1Char(';')) {
                flush();
                continue;
            }
        }
        current.append(c);
    }
    flush();
    return statements;
}

std::vector<ExecSql::StatementResult> ExecSql::execSql(SqliteConnection &connection,
                                                       const QString &script)
{
    QElapsedTimer timer;
    timer.start();
    note(QStringLiteral("Starting sqlFile"));

    std::vector<StatementResult> results;
    int failed = 0;
    for (const QString &statement : cutStatements(script)) {
        StatementResult result;
        result.statement = statement;
        // Splitting at any white space also finds the word when a newline follows it, and upper
        // case lets "delete" match.
        const QString firstWord =
            statement.section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toUpper();
        try {
            // Only these two get a row count; for the rest, INSERT included, `changes` keeps its
            // 0.
            if (firstWord == QLatin1String("UPDATE") || firstWord == QLatin1String("DELETE"))
                result.changes = connection.execute(statement);
            else
                connection.exec(statement);
            result.ok = true;
            note(QStringLiteral("  ") + statement);
            // The timer started before the first statement, so this is the time since the script
            // began, not this statement's own.
            note(QStringLiteral("  took: ") + took(timer));
        } catch (const std::exception &e) {
            ++failed;
            result.error = QString::fromUtf8(e.what());
            Log::note(StringColors::redBold(QStringLiteral("  ") + statement));
            Log::note(StringColors::redBold(QStringLiteral("  ") + result.error));
        }
        results.push_back(result);
    }
    note(QStringLiteral("  sqlFile with %1 lines, took %2 to execute, ")
             .arg(results.size())
             .arg(took(timer)) +
         (failed == 0 ? QStringLiteral("there were no errors")
                      : QStringLiteral("there were %1 errors").arg(failed)));
    return results;
}
