#include "demo_kept_file.h"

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
        return Json(Json::value_t::discarded);
    return Json::parse(kept.readAll().toStdString(), nullptr, false);
}

void write(const QString &path, const Json &kept)
{
    const QByteArray bytes = QByteArray::fromStdString(kept.dump());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        std::fprintf(stderr, "corvane-standin: cannot write %s\n", qPrintable(path));
}

} // namespace DemoKeptFile
