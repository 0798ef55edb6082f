#include "database/log_row_source.h"

QString LogRowSources::name(LogRowSource source)
{
    switch (source) {
    case LogRowSource::unknown:
        return QStringLiteral("unknown");
    case LogRowSource::standAlone:
        return QStringLiteral("standAlone");
    case LogRowSource::isolate:
        return QStringLiteral("isolate");
    case LogRowSource::main:
        return QStringLiteral("main");
    }
    return QStringLiteral("unknown");
}

QString LogRowSources::text(LogRowSource source)
{
    return QStringLiteral("LogRowSource.") + name(source);
}

LogRowSource LogRowSources::fromIndex(qint64 index)
{
    if (index < 0 || index > qint64(LogRowSource::main))
        return LogRowSource::unknown;
    return LogRowSource(index);
}
