/*
 * Follows a project's picture from its path to the screen: the kind of icon a path gives, the
 * sharing of one icon and one request among its users, and the way a project box combines picture,
 * text and clear button. Network tests point the client at a FakeService before they make icons.
 * The box's picture is judged by its accessible role and name, for which initTestCase installs the
 * support once. The cleanup slot resets shared process state after each test and each table row.
 */
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/project.h"
#include "utils/platform/network_image_loader.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/projects/project_icon.h"
#include "widgets/general/projects/project_icon_view.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_data.h"
#include "widgets/view/accessible_control.h"

#include <QAccessible>
#include <QBuffer>
#include <QTest>

#include "test_registry.h"

namespace {

QByteArray projectPng()
{
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name to take it from; the bytes land in
    // data through the open buffer.
    image.save(&buffer, "PNG");
    return data;
}

const QByteArray kProjectSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#08b"/></svg>)";

// The project's picture in a pill as a screen reader reads it: role and name.
QString readPicture(const QWidget &box)
{
    // A box without a picture gives a text that can't match an image() value, so the comparison
    // fails with a readable message instead of a null pointer. The accessible interface belongs to
    // Qt's cache and isn't deleted here.
    auto *picture = box.findChild<ProjectIconView *>();
    if (!picture)
        return QStringLiteral("no picture");
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(picture);
    return QStringLiteral("%1 %2").arg(int(face->role())).arg(face->text(QAccessible::Name));
}

QString image(const QString &name)
{
    return QStringLiteral("%1 %2").arg(int(QAccessible::Graphic)).arg(name);
}

} // namespace

class TestProjectPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        installAccessibleControls();
        NetworkImageLoader::instance().setCacheFolder(SessionFixture::homePath() + "/pictures");
    }
    void cleanup() { ProcessState::reset(); }

    void kindsByPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("address");
        QTest::newRow("standard project") << "/images/vaxel/svg/icon_project.svg"
                                          << "project"
                                          << "";
        QTest::newRow("standard case") << "/images/vaxel/svg/icon_case.svg"
                                       << "case"
                                       << "";
        QTest::newRow("marked project") << "/images/vaxel/svg/Marrowby-Icon-Project.svg"
                                        << "project"
                                        << "";
        QTest::newRow("marked case") << "/images/vaxel/svg/Marrowby-Icon-Case.svg"
                                     << "case"
                                     << "";
        QTest::newRow("own svg") << "/upload/p/7/logo.svg"
                                 << "svg"
                                 << "https://corvane.example.com/upload/p/7/logo.svg";
        // The host with www in front is taken to be the base host: the address comes out without
        // it, the path unchanged.
        QTest::newRow("host variant to the base")
            << "https://www.corvane.example.com/upload/p/7/logo.png"
            << "bitmap"
            << "https://corvane.example.com/upload/p/7/logo.png";
        QTest::newRow("jpeg") << "/upload/a.jpeg"
                              << "bitmap"
                              << "https://corvane.example.com/upload/a.jpeg";
        // The extension is matched with its case: png gives a bitmap, PNG falls back.
        QTest::newRow("capital extension") << "/upload/a.PNG"
                                           << "fallback"
                                           << "";
        QTest::newRow("other extension") << "/upload/a.gif"
                                         << "fallback"
                                         << "";
    }

    void kindsByPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, address);
        const auto icon = ProjectIcon::fromUrl(path);
        QString found;
        switch (icon->kind()) {
        case ProjectIcon::Kind::svg:
            found = QStringLiteral("svg");
            break;
        case ProjectIcon::Kind::bitmap:
            found = QStringLiteral("bitmap");
            break;
        case ProjectIcon::Kind::builtin:
            // The fallback is a builtin picture too, so the kind can't tell the three drawings
            // apart and their SVG sources are compared. An unknown drawing leaves found empty,
            // which fails the comparison below.
            if (icon->picture().svg() == IconsWidgets::project().svg().svg())
                found = QStringLiteral("project");
            else if (icon->picture().svg() == IconsWidgets::lawCase().svg().svg())
                found = QStringLiteral("case");
            else if (icon->picture().svg() == SvgData::project().svg().svg())
                found = QStringLiteral("fallback");
            break;
        }
        QCOMPARE(found, kind);
        QCOMPARE(icon->address().toString(), address);
    }

    void onePicturePerPathAndNoRequestForTheStandardOnes()
    {
        FakeService service;
        service.pointClientHere();
        const auto a = Project::shared(Json(801), Json{{"pname", "A"}, {"icon", "/upload/x.png"}});
        const auto b = Project::shared(Json(802), Json{{"pname", "B"}, {"icon", "/upload/x.png"}});
        // Pointers are compared: two projects with different ids but the same icon path must get
        // one object, and no project at all gets the default one.
        QCOMPARE(ProjectIcon::of(a.data()).data(), ProjectIcon::of(b.data()).data());
        QCOMPARE(ProjectIcon::of(nullptr).data(), ProjectIcon::defaultIcon().data());
        std::unique_ptr<QWidget> standard(ProjectIcon::sized(nullptr, 24));
        QCOMPARE(standard->size(), QSize(24, 24));
        // Gives a queued request time to reach the service, as the count would be 0 right away in
        // any case. The uploaded picture isn't fetched either, since no view was made for it.
        QTest::qWait(20);
        QCOMPARE(service.requestCount(), 0);
    }

    void networkPicturesLoadOnceWithoutCookies()
    {
        FakeService service;
        service.pointClientHere();
        // Answers are set up before the views exist, since a view is what sets off the loading.
        // The two views of the SVG have to share one request, counted below.
        service.answerPath("/up/one.svg", FakeReply::text(kProjectSvg));
        service.answerPath("/up/two.png", FakeReply::text(projectPng()));
        const auto svg = ProjectIcon::fromUrl(QStringLiteral("/up/one.svg"));
        const auto png = ProjectIcon::fromUrl(QStringLiteral("/up/two.png"));
        std::unique_ptr<QWidget> v1(svg->createView());
        std::unique_ptr<QWidget> v2(svg->createView());
        std::unique_ptr<QWidget> v3(png->createView());
        QTRY_COMPARE(svg->state(), ProjectIcon::State::ready);
        QTRY_COMPARE(png->state(), ProjectIcon::State::ready);
        QVERIFY(!png->image().isNull());
        QCOMPARE(service.requestsTo("/up/one.svg").size(), 1);
        for (const auto &request : service.requests())
            QVERIFY(request.header("cookie").isEmpty());
    }

    void boxTexts_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("emptyText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("italic");
        // The picture is an image named by the project it stands for.
        QTest::addColumn<QString>("picture");
        QTest::newRow("no project") << false << ""
                                    << ""
                                    << "Pick a project..." << true << "Project";
        QTest::newRow("no project, caller's text") << false << ""
                                                   << "General Chat"
                                                   << "General Chat" << true << "Project";
        QTest::newRow("named") << true << "Harbour"
                               << ""
                               << "Harbour" << false << "Harbour";
        QTest::newRow("unnamed") << true << ""
                                 << ""
                                 << "Undisclosed" << false << "Project";
    }

    void boxTexts()
    {
        QFETCH(bool, withProject);
        QFETCH(QString, name);
        QFETCH(QString, emptyText);
        QFETCH(QString, shown);
        QFETCH(bool, italic);
        QFETCH(QString, picture);
        QSharedPointer<Project> project;
        if (withProject) {
            Json record{{"roleid", 1}};
            if (!name.isEmpty())
                record["pname"] = toStd(name);
            // Ids follow the name length, 817 for Harbour and 810 for the unnamed project, so the
            // two rows don't use the same project.
            project = Project::shared(Json(810 + int(name.size())), record);
        }
        ProjectBox::Options options;
        // An empty cell leaves the option unset, which brings up the box's own prompt instead of a
        // blank.
        options.emptyText = emptyText.isEmpty() ? std::nullopt : std::optional(emptyText);
        // Set in every row, along with onClear: the rows without a project must ignore both,
        // showing the empty text and no clear button.
        options.unnamedText = QStringLiteral("Undisclosed");
        options.onTap = [] {};
        options.onClear = [] {};
        options.height = 30;
        ProjectBox box(project, options);
        QCOMPARE(box.text(), shown);
        QCOMPARE(box.label()->textStyle().italic.value_or(false), italic);
        QCOMPARE(readPicture(box), image(picture));
        // The clear button needs a project.
        QCOMPARE(box.clearButton() != nullptr, withProject);
    }

    void clearingCallsOnlyClear()
    {
        int taps = 0;
        int clears = 0;
        ProjectBox::Options options;
        options.onTap = [&taps] { ++taps; };
        options.onClear = [&clears] { ++clears; };
        options.height = 30;
        options.minWidth = 200;
        ProjectBox box(Project::shared(Json(820), Json{{"pname", "P"}}), options);
        box.resize(box.sizeHint());
        box.show();
        QCOMPARE(box.width(), 200);
        const QRect clear = box.clearButton()->geometry();
        // The button is 18 pixels wide and sits 6 from the right edge: x = 200 - 6 - 18 = 176. In
        // a height of 30, y = 6 centers it.
        QCOMPARE(clear, QRect(200 - 6 - 18, 6, 18, 18));
        QTest::mouseClick(box.clearButton(), Qt::LeftButton, {}, QPoint(9, 9));
        QTRY_COMPARE(clears, 1);
        QCOMPARE(taps, 0);
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(40, 15));
        QTRY_COMPARE(taps, 1);
        // QRect::right() is x + width - 1, so 169 is the label's last pixel. The label stops 30
        // short of the edge, the button's 18 plus 6 on both sides.
        QCOMPARE(box.label()->geometry().right(), 200 - 30 - 1);
    }

    void aLoadingProjectShowsItsNameOnceItArrives()
    {
        // An id without a record gives a project that isn't ready. fromSite then fills the same
        // object, and the box has to follow without being built again.
        const auto project = Project::shared(Json(830));
        QVERIFY(!project->isReady());
        ProjectBox::Options options;
        options.height = 30;
        ProjectBox box(project, options);
        box.show();
        QCOMPARE(box.text(), QStringLiteral("unknown"));
        QCOMPARE(readPicture(box), image(QStringLiteral("Project")));
        project->fromSite(Json{{"pname", "Later"}});
        QTRY_COMPARE(box.text(), QStringLiteral("Later"));
        // No retry here: the picture's name has to be up to date by the time the text is.
        QCOMPARE(readPicture(box), image(QStringLiteral("Later")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included at the end,
// where the full class is known.
CORVANE_TEST_MAIN(TestProjectPictures)
#include "tst_project_pictures.moc"
