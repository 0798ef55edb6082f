// Replays stored inputs through one fuzz target, without libFuzzer: the quick check CI runs
// on every build (each CTest entry fuzz_<target> replays fuzz/corpus/<target>/).
//
//     fuzz_replay <target> <file or folder> ...
//     fuzz_replay --list
//
// A finding aborts the run (FUZZ_CHECK, a sanitizer, or a crash); the file being replayed is
// printed before it runs, so the last name printed is the culprit.

#include "fuzz_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int replayFile(FuzzEntry entry, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "replaying %s (%lld bytes)\n", qPrintable(path),
                 static_cast<long long>(bytes.size()));
    entry(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--list")) {
        for (const auto &name : FuzzRegistry::names())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder> ...\n");
        return 2;
    }
    const FuzzEntry entry = FuzzRegistry::find(args[0].toStdString());
    if (!entry) {
        std::fprintf(stderr, "no fuzz target \"%s\"\n", qPrintable(args[0]));
        return 2;
    }
    int failures = 0;
    int replayed = 0;
    for (const QString &path : args.mid(1)) {
        if (QFileInfo(path).isDir()) {
            QStringList files;
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            files.sort();
            for (const QString &file : files) {
                failures += replayFile(entry, file);
                ++replayed;
            }
        } else {
            failures += replayFile(entry, path);
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs for %s\n", qPrintable(args[0]));
        return 1;
    }
    std::printf("%s: %d inputs replayed\n", qPrintable(args[0]), replayed);
    return failures ? 1 : 0;
}
