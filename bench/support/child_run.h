#pragma once

// A benchmark that measures each case in a fresh process runs this program again as a child:
// only a fresh process meets a first run as the client does (an empty heap, code and tables not
// yet touched). The child registers only "BM_ChildRun", told so by a variable of its
// environment, and hands its figures back through a file named by another.
//
//     parent: const std::optional<Json> figures = runBenchChild(outVariable, {{caseVariable,
//     what}}); child:  writeBenchChildFigures(state, outVariable, figures);

#include "utils/extensions/json.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

// Runs this program's "BM_ChildRun" in a child with `variables` added to its environment and
// answers the figures it wrote to the file named by `outVariable` (none when it failed). Its
// own report (in JSON, which keeps the machine's description out of the console) is not wanted:
// the figures come through the file; what it says on stderr is passed on.
inline std::optional<Json> runBenchChild(const char *outVariable,
                                         const QList<QPair<const char *, QString>> &variables)
{
    QTemporaryDir dir;
    const QString outPath = dir.filePath(QStringLiteral("figures.json"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables)
        env.insert(QString::fromLatin1(name), value);
    env.insert(QString::fromLatin1(outVariable), outPath);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=BM_ChildRun"),
                 QStringLiteral("--benchmark_format=json")});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    QFile file(outPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Json::parse(file.readAll().toStdString());
}

// The child's side: writes `figures` to the file named by `outVariable`.
inline void writeBenchChildFigures(benchmark::State &state, const char *outVariable,
                                   const Json &figures)
{
    QFile file(qEnvironmentVariable(outVariable));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromStdString(figures.dump())) < 0)
        state.SkipWithError("the figures could not be written");
}
