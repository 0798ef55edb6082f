#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_rig.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/events/persona_grid.h"
#include "widgets/events/persona_picker.h"
#include "widgets/events/selection_persona.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/controls/pill_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A person whose details are known: nickname, and optionally full and last name.
QSharedPointer<Persona> pickerPerson(int id, const QString &nickname, const QString &fullname = {},
                                     const QString &lastname = {})
{
    Json record{{"version", 1}, {"ts", 10}};
    if (!nickname.isEmpty())
        record["nickname"] = toStd(nickname);
    if (!fullname.isEmpty())
        record["fullname"] = toStd(fullname);
    if (!lastname.isEmpty())
        record["lastname"] = toStd(lastname);
    return Persona::shared(Json(id), record);
}

// "name" for the short form, "name*" for the long one.
QStringList pickerShown(const QList<PersonaCandidate> &candidates)
{
    QStringList shown;
    for (const PersonaCandidate &candidate : candidates)
        shown << candidate.persona->displayName(candidate.full) +
                     (candidate.full ? QStringLiteral("*") : QString());
    return shown;
}

QStringList pickerActors(const QList<Actor> &actors)
{
    QStringList list;
    for (const Actor &actor : actors)
        list << actor.toString();
    return list;
}

// Signs `f` in with the client's database of two projects: Garden (Ann, Bo and two people
// not loaded) and Orchard (Cy and one not loaded). The fixture is made after
// `ProjectRig::cleanSlate()` and `ProjectRig::fastTiming()`.
bool loadGardenAndOrchard(SessionFixture &f)
{
    ClientDbScript script;
    script.noise("var w = {}, r = [];")
        .project("p-61", {{"projectid", 61},
                          {"pname", "Garden"},
                          {"roleid", 50},
                          {"personaArr", Json::array({7, 75, 9, 25})}})
        .project("p-62", {{"projectid", 62},
                          {"pname", "Orchard"},
                          {"roleid", 50},
                          {"personaArr", Json::array({8, 25})}})
        .person("u-7", {{"personaid", 7}, {"nickname", "Ann"}, {"type", 1}})
        .person("u-8", {{"personaid", 8}, {"nickname", "Cy"}, {"type", 1}})
        .person("u-9", {{"personaid", 9}, {"nickname", "Bo"}, {"type", 1}});
    ProjectRig::scriptProjects(f, script);
    f.start();
    return !f.signIn().has_value() && ProjectRig::waitForProcessed();
}

} // namespace

// The person picker: what the filter keeps and how names are shown, the two columns, the answer,
// and the list once the client's people have loaded.
class TestPersonaPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no filter: all, shared nicknames long")
            << "" << QStringList{"Anna", "Dan*",  "Dan Anderson*", "J.R.",
                                 "Jr",   "Émile", "Sam Berg*",     "Sam Cole*"};
        QTest::newRow("a word start, long when the full name matched")
            << "an" << QStringList{"Anna", "Dan Anderson*"};
        QTest::newRow("any case") << "ANNA" << QStringList{"Anna"};
        QTest::newRow("a point is a point") << "." << QStringList{"J.R."};
        QTest::newRow("no match inside a word") << "nna" << QStringList{};
        QTest::newRow("word boundaries of any script") << "mile" << QStringList{};
        QTest::newRow("accented start") << "émi" << QStringList{"Émile"};
        QTest::newRow("a shared nickname among the kept ones")
            << "sam" << QStringList{"Sam Berg*", "Sam Cole*"};
        QTest::newRow("kept once the other is filtered out") << "berg" << QStringList{"Sam Berg*"};
        QTest::newRow("across a blank") << "dan a" << QStringList{"Dan Anderson*"};
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        const QList<QSharedPointer<Persona>> people{
            pickerPerson(501, "Anna"),
            pickerPerson(502, "Dan"),
            pickerPerson(503, "Dan", "Dan Anderson"),
            pickerPerson(504, "J.R."),
            pickerPerson(505, "Jr"),
            pickerPerson(506, QString::fromUtf8("Émile")),
            pickerPerson(507, "Sam", "Sam Berg", "Berg"),
            pickerPerson(508, "Sam", "Sam Cole", "Cole"),
        };
        QCOMPARE(pickerShown(PersonaPicker::candidates(people, filter)), shown);
    }

    // The first column holds the first half, the second the rest.
    void twoColumns()
    {
        QList<PersonaCandidate> five;
        for (int i = 0; i < 5; ++i)
            five.append({pickerPerson(510 + i, QStringLiteral("P%1").arg(i + 1)), false});
        PersonaGrid grid({});
        grid.resize(460, 400);
        grid.setCandidates(five, {});
        grid.show();
        QCOMPARE(grid.rows(), 3);
        const auto nick = [&](int row, int column) {
            const auto persona = grid.personaAt(row, column);
            return persona ? persona->nickname() : QString();
        };
        QCOMPARE((QStringList{nick(0, 0), nick(1, 0), nick(2, 0)}),
                 (QStringList{"P1", "P2", "P3"}));
        QCOMPARE((QStringList{nick(0, 1), nick(1, 1), nick(2, 1)}), (QStringList{"P4", "P5", ""}));
        // The cells in view stand where their person belongs.
        QCOMPARE(grid.visibleCells().size(), qsizetype(5));
        SelectionPersona *fourth = grid.cellOf(QStringLiteral("513"));
        QVERIFY(fourth);
        QCOMPARE(fourth->geometry().left(), grid.viewport()->width() / 2);
        QCOMPARE(fourth->geometry().top(), 0);
    }

    // Tab goes from the field above the list to its first person: the list itself is no stop
    // of Tab (it showed no ring and read "People" as one more stop on the way).
    void tabGoesToThePeopleNotTheList()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *field = new QLineEdit;
        column->addWidget(field);
        auto *grid = new PersonaGrid({});
        column->addWidget(grid);
        QList<PersonaCandidate> two;
        for (int i = 0; i < 2; ++i)
            two.append({pickerPerson(520 + i, QStringLiteral("Q%1").arg(i + 1)), false});
        grid->setCandidates(two, {});
        window.resize(460, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() != field);
        QCOMPARE(QApplication::focusWidget(), grid->cellOf(QStringLiteral("520")));
    }

    // Deselecting and selecting again moves an attendee to the end, with its answer and part;
    // chosen people the filter hides are still chosen.
    void answer()
    {
        const auto ann = pickerPerson(521, "Ann");
        const auto bo = pickerPerson(522, "Bo");
        const auto cy = pickerPerson(523, "Cy");
        const QList<Actor> given{
            Actor(ann->id(), ActorState::attending, ActorInvolvement::required),
            Actor(bo->id(), ActorState::declined, ActorInvolvement::optional)};
        PersonaPicker picker(nullptr, given);
        QCOMPARE(pickerActors(picker.answer().actors), (QStringList{"521,100,75", "522,0,50"}));
        picker.toggle(ann);
        picker.toggle(cy);
        picker.toggle(ann);
        picker.setFilterText(QStringLiteral("  cy "));
        QCOMPARE(picker.filter(), QStringLiteral("cy"));
        const PersonaPickerAnswer answer = picker.answer();
        QVERIFY(answer.ok);
        QCOMPARE(pickerActors(answer.actors), (QStringList{"522,0,50", "523,25,25", "521,100,75"}));
    }

    void okAnswersCancelDoesNot_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void okAnswersCancelDoesNot()
    {
        QFETCH(bool, ok);
        const auto ann = pickerPerson(531, "Ann");
        QWidget window;
        window.resize(700, 600);
        window.show();
        auto shown = startTask(showPersonaPicker({}, &window, nullptr));
        PersonaPicker *picker = nullptr;
        QTRY_VERIFY((picker = window.findChild<PersonaPicker *>()));
        // Without the client's people the list waits.
        QVERIFY(picker->loading());
        QVERIFY(picker->busyLine()->isVisible());
        QVERIFY(!picker->grid()->isVisible());
        picker->toggle(ann);
        if (ok)
            picker->ok();
        else
            picker->cancel();
        QTRY_VERIFY(shown->done);
        QCOMPARE(shown->value->has_value(), ok);
        if (ok)
            QCOMPARE(pickerActors(shown->value->value().actors), QStringList{"531,25,25"});
    }

    // With the client's database loaded: the project's people, all people, and back.
    void projectAndAllPeople()
    {
        ProjectRig::cleanSlate();
        ProjectRig::fastTiming();
        SessionFixture f;
        QVERIFY(loadGardenAndOrchard(f));

        QWidget window;
        window.resize(700, 600);
        window.show();
        const Project::Ptr garden = Project::shared(Json(61));
        auto shown = startTask(showPersonaPicker({}, &window, garden));
        PersonaPicker *picker = nullptr;
        QTRY_VERIFY((picker = window.findChild<PersonaPicker *>()));
        QTRY_VERIFY(!picker->loading());
        QVERIFY(picker->grid()->isVisible());
        const auto nicknames = [&] {
            QStringList list;
            for (const PersonaCandidate &c : picker->grid()->candidates())
                list << c.persona->nickname();
            return list;
        };
        QCOMPARE(nicknames(), (QStringList{"Ann", "Bo"}));
        QVERIFY(picker->allPill());
        QTest::mouseClick(picker->allPill(), Qt::LeftButton);
        QTRY_VERIFY(!picker->shownProject());
        QCOMPARE(nicknames(), (QStringList{"Ann", "Bo", "Cy"}));
        // The project pill brings the project back without asking.
        picker->tapProjectPill();
        QCOMPARE(picker->shownProject(), garden);
        QCOMPARE(nicknames(), (QStringList{"Ann", "Bo"}));
        QVERIFY(!window.findChild<ProjectPicker *>());
        // Now it asks for another project.
        picker->tapProjectPill();
        QTRY_VERIFY(window.findChild<ProjectPicker *>());
        DialogHost::close(
            window.findChild<ProjectPicker *>(),
            QVariant::fromValue(ProjectPickerAnswer{Project::shared(Json(62)), true}));
        QTRY_COMPARE(nicknames(), QStringList{"Cy"});
        QCOMPARE(picker->project(), Project::shared(Json(62)));
        picker->cancel();
        QTRY_VERIFY(shown->done);
    }

    // Typing a filter narrows the list and so the dialog, which keeps its top: the field being
    // typed in stays where it is; a window of another size places the dialog anew.
    void fieldStaysWhileTheListNarrows()
    {
        ProjectRig::cleanSlate();
        ProjectRig::fastTiming();
        SessionFixture f;
        QVERIFY(loadGardenAndOrchard(f));
        QWidget window;
        window.resize(700, 600);
        window.show();
        auto shown = startTask(showPersonaPicker({}, &window, nullptr));
        PersonaPicker *picker = nullptr;
        QTRY_VERIFY((picker = window.findChild<PersonaPicker *>()));
        QTRY_VERIFY(!picker->loading());
        QTRY_COMPARE(picker->grid()->rows(), 2);
        QWidget *dialog = DialogHost::of(&window)->topDialog();
        const auto fieldTop = [&] { return picker->filterField()->mapTo(&window, QPoint()).y(); };
        const auto settled = [&] {
            QCoreApplication::sendPostedEvents();
            QTest::qWait(20);
            return dialog->geometry();
        };
        const QRect opened = settled();
        const int top = fieldTop();

        picker->filterField()->setText(QStringLiteral("c"));
        QTRY_COMPARE(picker->grid()->rows(), 1);
        QTRY_VERIFY(dialog->height() < opened.height());
        QCOMPARE(fieldTop(), top);
        picker->filterField()->setText(QStringLiteral("zz"));
        QTRY_COMPARE(picker->grid()->rows(), 0);
        settled();
        QCOMPARE(fieldTop(), top);
        picker->filterField()->clear();
        QTRY_COMPARE(picker->grid()->rows(), 2);
        QTRY_COMPARE(dialog->height(), opened.height());
        QCOMPARE(settled(), opened);

        // In another window size it stands where it would have opened there.
        picker->filterField()->setText(QStringLiteral("c"));
        QTRY_VERIFY(dialog->height() < opened.height());
        window.resize(700, 500);
        QTRY_VERIFY(qAbs(dialog->geometry().center().y() - window.rect().center().y()) <= 1);
        picker->cancel();
        QTRY_VERIFY(shown->done);
    }
};

CORVANE_TEST_MAIN(TestPersonaPicker)
#include "tst_persona_picker.moc"
