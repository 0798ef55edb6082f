/*
 * Keeps a map from test names to runners and starts the one the command line picks. add() is
 * called from static initialisers and fills the map; run() only reads it, trying the program's own
 * name before the first argument.
 */
#include "test_registry.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace TestRegistry {

namespace {

std::map<std::string, Runner> &runners()
{
    // Made on first use, so add() works from any file's static initialiser, whatever order those
    // run in.
    static std::map<std::string, Runner> all;
    return all;
}

std::string baseName(const char *path)
{
    // Drops the folder and the last suffix, so "dir/tst_a.cpp" and a program started as
    // "bin/tst_a" give the same key, "tst_a".
    return QFileInfo(QString::fromLocal8Bit(path)).completeBaseName().toStdString();
}

} // namespace

bool add(const char *sourceFile, Runner runner)
{
    runners()[baseName(sourceFile)] = std::move(runner);
    return true;
}

int run(int argc, char **argv)
{
    const auto &all = runners();
    if (argc > 0) {
        if (const auto found = all.find(baseName(argv[0])); found != all.end())
            return found->second(argc, argv);
    }
    if (argc > 1) {
        if (const auto found = all.find(argv[1]); found != all.end()) {
            // The test sees its own name as the program and the rest as its arguments.
            argv[1] = argv[0];
            // "tests tst_a -v2" reaches the runner as "tests -v2" with a count of 2.
            return found->second(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n",
                 argc > 0 ? argv[0] : "tests");
    for (const auto &[name, runner] : all)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

} // namespace TestRegistry
