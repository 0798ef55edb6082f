#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

// One en_US date formatter of the Unicode date-format standard, built from a pattern
// ("yyyy-MM-dd") or from a skeleton ("MMMd", which the locale turns into "MMM d").
// Creating one is costly; callers create each once and keep it. UI thread only.
class IcuDateFormat
{
public:
    static std::unique_ptr<IcuDateFormat> fromPattern(const QString &pattern);
    static std::unique_ptr<IcuDateFormat> fromSkeleton(const QString &skeleton);
    ~IcuDateFormat();

    // The text of the time's local wall-clock fields (as Qt sees them) in the pattern.
    QString format(const QDateTime &time) const;

    // Whether the text names one of the locale's standard skeletons ("MMMd", "yMMMEd", "jm").
    static bool isSkeleton(const QString &text);

    // Standalone abbreviated names of the months (January first) and of the weekdays
    // (Sunday first).
    static QStringList abbrMonths();
    static QStringList abbrWeekdays();

private:
    explicit IcuDateFormat(std::unique_ptr<icu::SimpleDateFormat> format);

    std::unique_ptr<icu::SimpleDateFormat> m_format;
};
