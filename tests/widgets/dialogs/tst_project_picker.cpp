/*
 * Tests the project picker from its search pattern up to the answer its caller receives, and the
 * short text of the project information dialog. Most tests share PickerProjects, whose four
 * projects are chosen so that each search hits a different field or none. Some tests drive a bare
 * picker and read its matches, rows and status; others open it as a task over a window and wait
 * for the answer. The recent projects are handed over with setRecent, and until then the picker
 * can search but Enter gives no answer. One test grabs pixels to check the colour of the search
 * field's hint.
 */
#include "support/process_state.h"
#include "support/recording_url_opener.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/project.h"
#include "utils/service_config.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/project_info.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/theme_manager.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/provider.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"

namespace {

// Four known projects: two recent ones, and two found only by search.
struct PickerProjects
{
    // The tests never hand this project to a picker as a recent one; being shared is enough for a
    // search to find it.
    Project::Ptr acme = Project::shared(Json(501), Json{{"pname", "Acme roll-out"}});
    // For "ac" this matches by its company alone, since in "Track" the letters stand inside a
    // word.
    Project::Ptr track = Project::shared(
        Json(502), Json{{"pname", "Track (phase 2)"}, {"company", "Accountants Ltd"}});
    Project::Ptr plus = Project::shared(Json(503), Json{{"pname", "Budget +1"}});
    // Neither the name nor a company holds "ac" here; only the keyword "account" does.
    Project::Ptr tagged =
        Project::shared(Json(504), Json{{"pname", "Garden"}, {"rawKeywords", "account, green"}});
    // Must stay below the members it is built from, as members are initialised in the order they
    // are declared. The order in the list counts too: Enter after "ac" takes the track project
    // because it is the first match.
    Project::List recent{track, plus};
};

// Keeps the order of the list, so comparing two results also compares their order.
QStringList pickerIds(const Project::List &projects)
{
    QStringList ids;
    for (const auto &project : projects)
        ids << project->id();
    return ids;
}

} // namespace

// The project picker's answers and matching, and the project information dialog.
class TestProjectPicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // The search is plain text that must begin where a word begins, in any case. Signs that mean
    // something in a pattern stand for themselves: unescaped, the dot in "a.b" would also find
    // "axb".
    void searchPattern_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("word start") << "ac"
                                    << "Acme" << true;
        QTest::newRow("any case") << "AC"
                                  << "the account" << true;
        QTest::newRow("inside a word") << "ac"
                                       << "Track" << false;
        QTest::newRow("plus as text") << "+1"
                                      << "Budget +1" << true;
        QTest::newRow("plus not a quantifier") << "+1"
                                               << "Budget 11" << false;
        QTest::newRow("parenthesis as text") << "(phase"
                                             << "Track (phase 2)" << true;
        QTest::newRow("dot as text") << "a.b"
                                     << "axb" << false;
        QTest::newRow("brackets") << "[x]"
                                  << "list [x] done" << true;
        QTest::newRow("empty finds all") << ""
                                         << "anything" << true;
    }
    void searchPattern()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        QFETCH(bool, found);
        const QRegularExpression pattern = ProjectPicker::searchPattern(search);
        // Checked on its own because an invalid pattern matches nothing, which would let the rows
        // expecting false pass.
        QVERIFY(pattern.isValid());
        QCOMPARE(pattern.match(text).hasMatch(), found);
    }

    void matchingList()
    {
        PickerProjects p;
        ProjectPicker picker(nullptr);
        picker.show();
        QCOMPARE(picker.listStatus(), QStringLiteral("Loading all the projects"));
        picker.setRecent(p.recent);
        // With an empty search only the two recent projects are listed, although the empty pattern
        // would match all four known ones.
        QCOMPARE(pickerIds(picker.matches()), pickerIds(p.recent));
        // The recent ones that match first, then the other known ones.
        picker.searchField()->setText(QStringLiteral("ac"));
        // Only the first place is fixed, by the track project being recent. The other two may come
        // in either order, so they are checked by presence. value(0) gives an empty string for an
        // empty list, which fails the comparison instead of reading past the end.
        const QStringList found = pickerIds(picker.matches());
        QCOMPARE(found.value(0), p.track->id());
        QVERIFY(found.contains(p.acme->id()));
        QVERIFY(found.contains(p.tagged->id()));
        QVERIFY(!found.contains(p.plus->id()));
        picker.searchField()->setText(QStringLiteral("+1"));
        QCOMPARE(pickerIds(picker.matches()), QStringList{p.plus->id()});
        picker.searchField()->setText(QStringLiteral("zzz"));
        QCOMPARE(picker.listStatus(), QStringLiteral("No matches"));
        QSignalSpy answers(&picker, &ProjectPicker::answered);
        // With no match there is nothing for Enter to take, so it must not answer at all, not even
        // with an empty project.
        picker.enter();
        QCOMPARE(answers.size(), 0);
    }

    void searchBeforeTheRecentOnesArrive()
    {
        PickerProjects p;
        ProjectPicker picker(nullptr);
        picker.searchField()->setText(QStringLiteral("acme"));
        // The search runs over the known projects already, while the recent ones are still to
        // come.
        QCOMPARE(pickerIds(picker.matches()), QStringList{p.acme->id()});
        // Enter needs the recent projects.
        QSignalSpy answers(&picker, &ProjectPicker::answered);
        picker.enter();
        QCOMPARE(answers.size(), 0);
    }

    // An empty id stands for an answer without a project. In each row the answer counts as picked,
    // which sets "done" without a project apart from a dismissal.
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("startWithProject");
        QTest::addColumn<QString>("project");
        QTest::newRow("row") << "row" << false << "503";
        QTest::newRow("done with project") << "done" << true << "501";
        QTest::newRow("done searching") << "done" << false << "";
        QTest::newRow("enter") << "enter" << false << "502";
    }
    void answers()
    {
        QFETCH(QString, action);
        QFETCH(bool, startWithProject);
        QFETCH(QString, project);
        PickerProjects p;
        QWidget window;
        window.resize(700, 600);
        window.show();
        ProjectPicker *picker = nullptr;
        auto shown = startTask(showProjectPicker(&window, startWithProject ? p.acme : nullptr));
        // The picker is fetched inside the condition so that each try looks again until the dialog
        // has been built.
        QTRY_VERIFY((picker = window.findChild<ProjectPicker *>()));
        picker->setRecent(p.recent);
        if (action == QLatin1String("row")) {
            picker->searchField()->setText(QStringLiteral("budget"));
            QCOMPARE(picker->rows().size(), qsizetype(1));
            // "budget" leaves one row, project 503. It is chosen by focus and the space key, so
            // this also covers the use of a row without a mouse.
            static_cast<InkWell *>(picker->rows().first())->setFocus();
            QTest::keyClick(picker->rows().first(), Qt::Key_Space);
        } else if (action == QLatin1String("done")) {
            picker->done();
        } else {
            picker->searchField()->setText(QStringLiteral("ac"));
            // "ac" has several matches; Return answers the first, the recent project 502.
            QTest::keyClick(picker->searchField(), Qt::Key_Return);
        }
        QTRY_VERIFY(shown->done);
        QVERIFY(shown->value);
        const ProjectPickerAnswer answer = *shown->value;
        QVERIFY(answer.picked);
        QCOMPARE(answer.project ? answer.project->id() : QString(), project);
    }

    void dismissedAnswersNotPicked()
    {
        PickerProjects p;
        QWidget window;
        window.resize(700, 600);
        window.show();
        auto shown = startTask(showProjectPicker(&window, p.acme));
        QTRY_VERIFY(DialogHost::of(&window) && DialogHost::of(&window)->topDialog());
        // A click outside the dialog.
        QWidget *layer = DialogHost::of(&window)->topDialog()->parentWidget();
        // The layer is the dialog's parent, and a point three pixels in from its corner lies clear
        // of the dialog.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(shown->done);
        QVERIFY(shown->value);
        // The picker was opened with a project, yet dismissing it must not hand that project back.
        QVERIFY(!shown->value->picked);
        QVERIFY(!shown->value->project);
    }

    void clearingTheProjectShowsTheSearch()
    {
        PickerProjects p;
        ProjectPicker picker(p.acme);
        picker.show();
        // The current project's row and the search field exclude each other: with a project set
        // there is no field at all, and clearing it swaps the two.
        QVERIFY(picker.currentRow());
        QVERIFY(!picker.searchField());
        picker.clearCurrent();
        // Polled, as the search field may be built only after clearCurrent has returned.
        QTRY_VERIFY(picker.searchField());
        QVERIFY(!picker.current());
        QVERIFY(!picker.currentRow());
    }

    // The search field's hint is drawn in the hint grey in both modes, readable on the light
    // and on the dark card.
    void theHintIsGrey_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theHintIsGrey()
    {
        QFETCH(bool, dark);
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        themes.setDark(dark);
        QWidget window;
        ThemeManager::instance().addWindow(&window);
        auto *picker = new ProjectPicker(nullptr, &window);
        window.resize(500, 300);
        picker->resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(picker->searchField());
        QLineEdit *field = picker->searchField();
        // The first half guards the second: without a hint the check fails instead of calling
        // through a null pointer.
        QVERIFY(InputHint::of(field) && InputHint::of(field)->italic());
        // Delivers events still queued by the steps above, so that the grab shows the settled
        // look.
        QCoreApplication::sendPostedEvents();
        // The field is transparent: what shows is the field over the window's ground.
        const QImage picture =
            window.grab(QRect(field->mapTo(&window, QPoint(0, 0)), field->size())).toImage();
        // One pixel from the top edge, halfway across, is taken as the ground.
        const QColor ground = picture.pixelColor(picture.width() / 2, 0);
        // The hint's strokes: the pixels farthest from the ground.
        QColor farthest = ground;
        // The sum of the differences in red, green and blue: from (255, 255, 255) to (155, 155,
        // 155) it is 300.
        const auto distance = [&ground](const QColor &c) {
            return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                   std::abs(c.blue() - ground.blue());
        };
        // Right of the caret, which is drawn in the text's colour.
        const int from = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().right() + 3;
        // Edge pixels of the letters are blended with the ground, so the farthest pixel comes
        // nearest to the true text colour. If no hint is drawn, the result stays the ground colour
        // and the comparison with the grey fails.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = from; x < picture.width() / 2; ++x)
                if (distance(picture.pixelColor(x, y)) > distance(farthest))
                    farthest = picture.pixelColor(x, y);
        const QColor grey = CorvaneColors::fixed(ColorRole::pickerHint);
        // Each channel may be off by 8, so a grey of 150 would accept 142 to 158. The colour found
        // is printed on failure.
        QVERIFY2(std::abs(farthest.red() - grey.red()) <= 8 &&
                     std::abs(farthest.green() - grey.green()) <= 8 &&
                     std::abs(farthest.blue() - grey.blue()) <= 8,
                 qPrintable(farthest.name()));
    }

    void secondLineNamesTheMatchedField()
    {
        PickerProjects p;
        ProjectPicker picker(nullptr);
        picker.setRecent(p.recent);
        // The whole word is needed for a single row: the keyword "account" of the garden project
        // is too short to match it.
        picker.searchField()->setText(QStringLiteral("accountants"));
        QCOMPARE(picker.rows().size(), qsizetype(1));
        const auto texts = picker.rows().first()->findChildren<OverflowText *>();
        QStringList shown;
        for (const OverflowText *text : texts)
            shown << text->text();
        // Looks among all texts of the row, so the test holds the wording with its "Company: "
        // label but not the place of the line.
        QVERIFY2(shown.contains(QStringLiteral("Company: Accountants Ltd")),
                 qPrintable(shown.join('|')));
    }

    void settingsCogOpensTheServicesOwnHost()
    {
        ServiceConfig::setBaseUrl(QUrl(QStringLiteral("https://corvane.example.com")));
        const auto project = Project::shared(Json(777), Json{{"pname", "Odd"}});
        // The address starts with the base set above, and the project's id stands in the part
        // after the "#".
        QCOMPARE(
            ProjectPicker::settingsUrl(*project),
            QStringLiteral("https://corvane.example.com/vaxel.fcgi#dashboard-prefs?project=777"));
    }

    void projectInfoTexts()
    {
        QCOMPARE(ProjectInfo(nullptr).text(), QStringLiteral("No project"));
        // A project without a name is told apart from no project at all, which the line before
        // covers.
        QCOMPARE(ProjectInfo(Project::shared(Json(505))).text(), QStringLiteral("unknown"));
        QCOMPARE(ProjectInfo(Project::shared(Json(506), Json{{"pname", "Wharf"}})).text(),
                 QStringLiteral("Wharf"));
    }
};

CORVANE_TEST_MAIN(TestProjectPicker)
#include "tst_project_picker.moc"
