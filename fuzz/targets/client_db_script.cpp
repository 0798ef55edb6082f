// The client database the service hands out (a script that is never run: only its project and
// person lines are read) and the lines of the per-user projects file, which a damaged or edited
// file can make anything. Every record goes into one project or one person, so a long campaign
// does not fill the registries.

#include "../support/fuzz_target.h"

#include "utils/corvane/answer_error.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/extensions/json_reader.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

const Project::Ptr &clientDbFuzzProject()
{
    static const Project::Ptr project = Project::shared(Json("fuzz"), Json{{"projectid", "fuzz"}});
    return project;
}

void clientDbFuzzLines(const QString &text, const QRegularExpression &pattern, bool people)
{
    static const QSharedPointer<Persona> person = Persona::shared(Json("fuzz"));
    auto lines = pattern.globalMatch(text);
    while (lines.hasNext()) {
        const QRegularExpressionMatch line = lines.next();
        Json record;
        try {
            record = readJson(line.capturedView(2).toUtf8());
        } catch (const JsonReadError &) {
            continue;
        }
        record.dump();
        try {
            if (people)
                person->loadData(record, true);
            else
                clientDbFuzzProject()->fromSite(record);
        } catch (const AnswerError &) {
            // A bad record is refused whole.
        }
    }
}

} // namespace

CORVANE_FUZZ_TARGET(client_db_script)
{
    const QString text = fuzzText(data, size);
    clientDbFuzzLines(text, ClientDB::projectPattern(), false);
    clientDbFuzzLines(text, ClientDB::personPattern(), true);

    // Each line as a projects-file line of the one project.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        try {
            Project::fromSaveString(QStringLiteral("fuzz") + line.mid(colon).toString());
        } catch (const AnswerError &) {
        }
    }
    // Whatever the project took in, its line in the file is one line and reads back.
    const QString saved = clientDbFuzzProject()->saveString();
    FUZZ_CHECK(saved.endsWith(u'\n') && saved.count(u'\n') == 1);
    try {
        Project::fromSaveString(saved.chopped(1));
    } catch (const AnswerError &error) {
        std::fprintf(stderr, "%s\n%s\n", error.what(), qPrintable(saved));
        FUZZ_CHECK(!"a written projects-file line reads back");
    }
    return 0;
}
