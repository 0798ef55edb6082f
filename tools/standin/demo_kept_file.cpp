#include "demo_kept_file.h"

#include "demo_kept_record.h"
#include "utils/extensions/json_reader.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace DemoKeptFile {

std::optional<Json> read(const QString &path)
{
    QFile kept(path);
    if (!kept.exists())
        return std::nullopt;
    if (!kept.open(QIODevice::ReadOnly))
        throw DemoKeptDamage(QStringLiteral("it cannot be opened: ") + kept.errorString());
    // What the file keeps goes back to the client in answers: it is read as the client reads
    // them, so a file nested too deep for that is refused before anything walks it.
    try {
        return readJson(kept.readAll());
    } catch (const JsonReadError &error) {
        throw DemoKeptDamage(QStringLiteral("not JSON as the client reads it: ") +
                             QString::fromUtf8(error.what()));
    }
}

void write(const QString &path, const Json &kept)
{
    const QByteArray bytes = QByteArray::fromStdString(kept.dump());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        std::fprintf(stderr, "corvane-standin: cannot write %s\n", qPrintable(path));
}

QString refusal(const QString &path, const std::exception &damage)
{
    return QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(damage.what()));
}

} // namespace DemoKeptFile
