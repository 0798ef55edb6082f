/*
 * Writes a failure to standard error as a bold red summary line with the error text below it, in
 * UTF-8. Both exception overloads only turn their error into text and hand over to the text
 * overload.
 */
#include "database/error_report.h"

#include "framework/log.h"
#include "utils/extensions/string_colors.h"

#include <cstdio>

void ErrorReport::print(const QString &summary, const QString &error)
{
    try {
        const QByteArray text =
            (StringColors::redBold(summary) + QLatin1Char('\n') + error).toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
    } catch (...) {
        // A report must never become a failure of its own.
    }
}

void ErrorReport::print(const QString &summary, const std::exception &error)
{
    print(summary, QString::fromUtf8(error.what()));
}

void ErrorReport::print(const QString &summary, std::exception_ptr error)
{
    print(summary, Log::describe(error));
}
