// The person picker's keystroke: with the people of one project listed, one change of the filter
// text (the candidates worked out again, the two columns refilled, the frame painted), for a
// team of 20 beside one of 2,000 in the same run. A keystroke should fit a 16 ms frame.
//
//   build-release/bench/bench_gui_persona_picker --benchmark_repetitions=5

#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/service_config.h"
#include "widgets/events/persona_grid.h"
#include "widgets/events/persona_picker.h"

#include <QApplication>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QStringList &benchNames()
{
    static const QStringList names{
        QStringLiteral("Anna"),  QStringLiteral("Dan"),   QStringLiteral("Erin"),
        QStringLiteral("Jonas"), QStringLiteral("Mia"),   QStringLiteral("Priya"),
        QStringLiteral("Sam"),   QStringLiteral("Tom"),   QStringLiteral("Hanna"),
        QStringLiteral("Bo"),    QStringLiteral("Carla"), QStringLiteral("Dev")};
    return names;
}

// A project of `count` people with names of a dozen first names and numbered last names, so
// nicknames repeat and filters keep a share of them.
Project::Ptr benchProject(int count)
{
    static bool once = false;
    if (!once) {
        once = true;
        static QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        // Pictures are asked of a closed local port: they fail at once.
        ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9")));
    }
    const qint64 projectId = 90000 + count;
    Json members = Json::array();
    for (int i = 0; i < count; ++i) {
        const qint64 id = projectId * 10 + i;
        const QString nickname = benchNames().at(i % benchNames().size());
        const QString last = QStringLiteral("Lastname%1").arg(i);
        Persona::shared(Json(id), Json{{"version", 1},
                                       {"ts", 10},
                                       {"nickname", toStd(nickname)},
                                       {"lastname", toStd(last)},
                                       {"fullname", toStd(nickname + u' ' + last)}});
        members.push_back(id);
        members.push_back(50);
    }
    return Project::shared(Json(projectId), Json{{"projectid", projectId},
                                                 {"pname", "Benchmark"},
                                                 {"roleid", 50},
                                                 {"personaArr", members}});
}

void BM_PickerKeystroke(benchmark::State &state)
{
    const Project::Ptr project = benchProject(int(state.range(0)));
    const QList<QSharedPointer<Persona>> people = project->personaArr();
    PersonaGrid grid({});
    grid.resize(460, 420);
    grid.show();
    grid.setCandidates(PersonaPicker::candidates(people, {}), {});
    QApplication::processEvents();
    // Typing "ann" and taking it back again.
    const QStringList filters{QStringLiteral("a"),  QStringLiteral("an"), QStringLiteral("ann"),
                              QStringLiteral("an"), QStringLiteral("a"),  QString()};
    qsizetype at = 0;
    for (auto _ : state) {
        const QString &filter = filters.at(at++ % filters.size());
        grid.setCandidates(PersonaPicker::candidates(people, filter), {});
        const QPixmap frame = grid.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.counters["people"] = double(people.size());
}
BENCHMARK(BM_PickerKeystroke)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
