/*
 * Builds sheets of widgets from scripted data, waits until their pictures have settled, and saves
 * every sheet once per theme. Two loopback servers feed them: one plays the service and holds
 * faces and project pictures, the other plays an outside site with an icon. The replies are
 * scripted before the widgets are made, because the widgets start asking for their pictures by
 * themselves. The sheet goes away before the servers do, and the reply held back on purpose is
 * released last. A second test does the same for a dialog, which has to be opened over a live
 * window and closed again.
 */
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/platform/network_image_loader.h"
#include "utils/platform/site_icon_finder.h"
#include "utils/platform/web_site_icon_finder.h"
#include "widgets/corvane_theme.h"
#include "widgets/decorations.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/marrowby_url_ask_dialog.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/links/link.h"
#include "widgets/general/links/link_icon.h"
#include "widgets/general/links/location_icon.h"
#include "widgets/general/links/site.h"
#include "widgets/general/links/string_rich_text.h"
#include "widgets/general/people/attendees_avatars.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/people/full_avatar.h"
#include "widgets/general/people/persona_avatar_view.h"
#include "widgets/general/people/persona_name.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/projects/project_icon.h"
#include "widgets/general/text/highlight_match_text.h"
#include "widgets/general/text/paragraph_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/theme_manager.h"
#include "widgets/view/watching_widget.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "support/screen_sheet.h"
#include "test_registry.h"

// Not checks but pictures for a person to look at: the link, rich-text, avatar and project
// views in the light and the dark theme.

namespace {

// Draws the scripted site's icon, a violet rounded square with a white disc, and returns it as PNG
// bytes ready to serve. The painter is ended before the image is encoded, so the drawing is
// complete by then.
QByteArray screensSiteIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without this fill the corners outside the rounded
    // square would show garbage instead of being clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x6a, 0x3d, 0xc8));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(10, 10, 12, 12));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Asks the scripted sites on the loopback for their icons and no other site.
class LoopbackIconFinder : public SiteIconFinder
{
public:
    QCoro::Task<std::optional<QUrl>> find(QUrl origin) override
    {
        if (origin.host() != QLatin1String("127.0.0.1"))
            co_return std::nullopt;
        // The real lookup reads the page at the origin and follows its icon link, which is why the
        // scripted site answers both "/" and "/i.png".
        co_return co_await m_web.find(origin);
    }

private:
    // Kept as a member so that it outlives the suspension in `find`, which awaits a task started
    // on it.
    WebSiteIconFinder m_web;
};

// Fixes the width and returns the same widget, so a view can be boxed inside an initializer list.
// The height stays free, which lets text wrap and long names be cut at a known width.
QWidget *screensBox(QWidget *inner, int width)
{
    inner->setFixedWidth(width);
    return inner;
}

} // namespace

// The data-driven test covers the sheets that are plain collections of views. The dialog has its
// own test because it needs a window to stand on and a task that waits for its answer.
class TestLinkScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first sheet. Loaded pictures go to a folder of their own under the
    // session's home, and the site table is filled here because links are matched against it when
    // they choose a picture.
    void initTestCase()
    {
        SessionFixture::initProcess();
        NetworkImageLoader::instance().setCacheFolder(SessionFixture::homePath() + "/screens");
        Site::initSites();
    }
    void cleanup() { ProcessState::reset(); }

    // The string in a row does two jobs: it selects the branch in `screens` and it is the name
    // handed to `ScreenCapture::save`. Three of the names are compared there and the fourth falls
    // through to the last `else`, so a new row without its own branch would draw the project
    // pictures again.
    void screens_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("links") << QStringLiteral("links_and_site_icons");
        QTest::newRow("rich text") << QStringLiteral("rich_text");
        QTest::newRow("avatars") << QStringLiteral("avatars");
        QTest::newRow("project pictures") << QStringLiteral("project_pictures");
    }

    // A failed check returns early from this function. The sheet is declared after the servers and
    // the theme fixture, so even then it is destroyed before them.
    void screens()
    {
        QFETCH(QString, screen);
        // Installed before any link is made, since a link icon takes its finder from this shared
        // instance.
        SiteIconFinder::setInstance(std::make_shared<LoopbackIconFinder>());
        FakeService service;
        // From here on the service's own relative addresses, such as "/images/ann-80x80.png", are
        // asked of this scripted server.
        service.pointClientHere();
        FakeService site;
        // The finder asks for the origin, not for the page a link names, so the icon link has to
        // stand on "/" even though the sheet links to "/page" and "/x".
        site.answerPath("/", FakeReply::text("<html><head><link rel=icon href=/i.png></head>"));
        site.answerPath("/i.png", FakeReply::text(screensSiteIcon()));
        const QList<QPair<QString, QColor>> faces{{"ann", QColor(0xE5, 0x73, 0x73)},
                                                  {"bo", QColor(0x4D, 0xB6, 0xAC)},
                                                  {"cy", QColor(0x79, 0x86, 0xCB)},
                                                  {"dee", QColor(0xFF, 0xB7, 0x4D)},
                                                  {"eli", QColor(0x81, 0xC7, 0x84)}};
        // A persona's record names "/images/ann.png", while the requests carry a size before the
        // ending. Both sizes are scripted for every face, so large and small avatars find their
        // picture.
        for (const auto &[name, color] : faces) {
            const QByteArray face = ScreenCapture::facePicture(color, name.at(0).toUpper());
            service.answerPath("/images/" + name + "-80x80.png", FakeReply::text(face));
            service.answerPath("/images/" + name + "-18x18.png", FakeReply::text(face));
        }
        // This reply is held back until `releaseHeld` at the end, which keeps the "slow" avatar in
        // its loading state while the pictures are taken.
        service.answerPath("/images/slow-80x80.png", FakeReply::text("x").held());
        service.answerPath("/up/harbour.png", FakeReply::text(ScreenCapture::facePicture(
                                                  QColor(0x26, 0x80, 0xA0), 'H')));

        // Makes a persona with a record and a last-seen time. `onlineMs` counts from now: a
        // negative value lies in the past, so -90'000 means seen 90 seconds ago, and a positive
        // one lies ahead, which the sheet shows as online. An empty `face` leaves the avatar out
        // of the record.
        auto person = [&](int id, const QString &face, const QString &nick, qint64 onlineMs) {
            auto p = Persona::shared(Json(id));
            Json record{{"version", 1}, {"ts", 10}, {"nickname", toStd(nick)}};
            if (!face.isEmpty())
                record["avatar"] = toStd("/images/" + face + ".png");
            p->loadData(record);
            p->setLastOn(QDateTime::currentDateTime().addMSecs(onlineMs));
            return p;
        };

        ThemeFixture themes;
        themes.setDark(false);
        std::unique_ptr<ScreenSheet> sheet;
        // Avatars that must finish loading before the capture. One whose reply is held must stay
        // out of this list, or the wait below would run into its timeout.
        QList<Avatar *> waitFor;
        if (screen == QLatin1String("links_and_site_icons")) {
            sheet = std::make_unique<ScreenSheet>(QStringLiteral("Links and site icons"));
            const TextStyle linkStyle;
            // The section can stand in the fragment, as in "#calendar", or in the path, as in
            // "/chat/12". The last address has neither and shows what the service's site looks
            // like without one.
            sheet->addRow(QStringLiteral("Service sections: calendar · chat · files · wiki · "
                                         "service site without a section"),
                          {new Link(QUrl("https://corvane.example.com/vaxel.fcgi#calendar")),
                           new Link(QUrl("https://corvane.example.com/chat/12")),
                           new Link(QUrl("https://corvane.example.com/vaxel.fcgi#files")),
                           new Link(QUrl("https://corvane.example.com/wiki/Start")),
                           new Link(QUrl("https://corvane.example.com/about"))});
            sheet->addRow(QStringLiteral("Map sites · conference sites"),
                          {new Link(QUrl("https://maps.google.com/?q=Harbour")),
                           new Link(QUrl("https://www.openstreetmap.org/#map=5")),
                           new Link(QUrl("https://www.waze.com/ul?ll=1")),
                           new Link(QUrl("https://us02web.zoom.us/j/123")),
                           new Link(QUrl("https://meet.google.com/abc")),
                           new Link(QUrl("https://teams.live.com/meet/9"))});
            // `site.url` gives a loopback address, so this is the link whose icon is really looked
            // up. The ftp addresses get none, and the last one is boxed at 180 to show where a
            // long address is cut.
            sheet->addRow(
                QStringLiteral("Other sites: the site's own icon · a site without "
                               "one · a long address cut at 180"),
                {new Link(site.url("/page"), QStringLiteral("partner.example/page")),
                 new Link(QUrl("ftp://files.example.org/report.pdf"),
                          QStringLiteral("files.example.org/report.pdf")),
                 screensBox(
                     new Link(QUrl("ftp://archive.example.org/a/very/long/path/to/a/file.txt")),
                     180)});
            // The callbacks do nothing, but passing one is what makes a location icon tappable.
            // The first text is no address and becomes a map search, while the second is used as
            // the address it is.
            sheet->addRow(
                QStringLiteral("LocationIcon: room name (map search) · zoom link · "
                               "LinkIcon 20: site icon · no icon"),
                {LocationIcon::icon(QStringLiteral("Room 4, 2nd floor"), [](const QUrl &) {}),
                 LocationIcon::icon(QStringLiteral("https://zoom.us/j/55"), [](const QUrl &) {}),
                 new LinkIcon(site.url("/x")), new LinkIcon(QUrl("ftp://x.example/y"))});
            // The height is read from the size hint after the last row was added, so the window is
            // tall enough for everything on it. The other sheets do the same with their own
            // widths.
            sheet->resize(900, sheet->sizeHint().height());
        } else if (screen == QLatin1String("rich_text")) {
            sheet = std::make_unique<ScreenSheet>(QStringLiteral("Rich text"));
            sheet->addBlock(
                QStringLiteral("StringRichText: addresses in an event description"),
                screensBox(new StringRichText(
                               QStringLiteral("Agenda and notes: www.example.com/notes, then join "
                                              "https://us02web.zoom.us/j/123 on time.\nThe "
                                              "calendar entry is at "
                                              "https://corvane.example.com/vaxel.fcgi#calendar "
                                              "and the map at https://maps.google.com/?q=Harbour."),
                               TextStyle{}.withSize(15)),
                           560));
            sheet->addBlock(QStringLiteral("StringRichText as a location without an address"),
                            new StringRichText(QStringLiteral("Harbour office, room 4"),
                                               TextStyle{}.withSize(15), true));
            // The line break splits the text in two. The limit of one line applies to the last
            // part, so the first still wraps inside the 420 wide box while the second is cut and
            // fades out.
            auto *cut = new StringRichText(
                QStringLiteral("First line wraps freely when it is long enough to need a second "
                               "line in this box.\nThe last line is cut after one line and fades "
                               "out at its end because it is far too long"),
                TextStyle{}.withSize(15));
            cut->setMaxLines(1);
            cut->setOverflow(TextOverflow::fade);
            sheet->addBlock(QStringLiteral("Last line cut at one line, fading"),
                            screensBox(cut, 420));
            sheet->addBlock(QStringLiteral("ParagraphText, gap 5: a line, a blank line, a line"),
                            new ParagraphText(QStringLiteral("Bring the signed contract.\n\n"
                                                             "Parking is behind the building."),
                                              TextStyle{}.withSize(15), 5));
            // "(?i)har" ignores case, so "Harbour Charter" has two matches, at its start and
            // inside "Charter". In the second view the match sits inside "Sharp", behind a prefix
            // that is passed apart from the name.
            sheet->addRow(
                QStringLiteral("HighlightMatchText: \"har\" in a name and after a "
                               "prefix"),
                {new HighlightMatchText(QStringLiteral("Harbour Charter"), TextStyle{}.withSize(17),
                                        QRegularExpression(QStringLiteral("(?i)har"))),
                 new HighlightMatchText(QStringLiteral("Sharp & Co"), TextStyle{}.withSize(15),
                                        QRegularExpression(QStringLiteral("(?i)har")), std::nullopt,
                                        QStringLiteral("Company: "))});
            // Puts a mention, a link to a service section, bold and italic text, a list and an
            // outside image into one bubble. The mention's id 17 is the id of the persona who
            // sends the message.
            sheet->addBlock(
                QStringLiteral("A chat message's HTML in its bubble"),
                screensBox(
                    new ChatMessageDisplay(
                        ChatMessage::create(
                            QStringLiteral("<p>Thanks <a href=\"avatar:/p?id=17\">@Ann</a>, the "
                                           "<b>draft</b> is in <a href=\"https://corvane.example"
                                           ".com/vaxel.fcgi#files\">Files</a>.</p><ul><li>check "
                                           "the numbers</li><li><i>sign</i> page 3</li></ul>"
                                           "<img src=\"https://tracker.example/p.gif\">"),
                            ChatMessageOptions{.persona = Persona::shared(Json(17)), .read = true}),
                        true, true),
                    560));
            sheet->resize(640, sheet->sizeHint().height());
        } else if (screen == QLatin1String("avatars")) {
            sheet = std::make_unique<ScreenSheet>(QStringLiteral("Avatars and names"));
            // The offsets are milliseconds: ann is one hour ahead, bo 3 hours back, cy 10 days
            // back, dee 90 seconds back and eli one minute ahead. Captions further down quote
            // these values, so change both together.
            auto ann = person(901, "ann", "Ann", 3'600'000);
            auto bo = person(902, "bo", "Bo", -3 * 3'600'000LL);
            auto cy = person(903, "cy", "Cy", -10LL * 86'400'000);
            auto dee = person(904, "dee", "Dee", -90'000);
            auto eli = person(905, "eli", "Eli with a long nickname", 60'000);
            auto slow = person(906, "slow", "Slow", 0);
            // The service has no answer scripted for this face, so its avatar ends as failed, not
            // as loading.
            auto gone = person(907, "gone", "Gone", 0);
            // Creates an avatar and also notes it in `waitFor`. The noted pointers are used while
            // the sheet is still alive, so they must not be read after `sheet.reset()`.
            auto sized = [&](const QSharedPointer<Persona> &p, double size, Avatar::Options o) {
                auto *a = new Avatar(p, size, o);
                waitFor.append(a);
                return a;
            };
            // The second option is the border's width, raised here from 1 to 3 along with the
            // size. The empty braces leave the other options at their defaults.
            sheet->addRow(QStringLiteral("Avatar 24 · 36 · 40 · 80, online border 1 · 1 · 2 · 3"),
                          {sized(ann, 24, {{}, 1, {}, {}}), sized(ann, 36, {{}, 1, {}, {}}),
                           sized(ann, 40, {{}, 2, {}, {}}), sized(ann, 80, {{}, 3, {}, {}})});
            // The tint 0x40FF0000 is red with alpha 64 of 255, about a quarter opaque. `fromRgba`
            // is needed because building a QColor straight from such a number drops the alpha. The
            // "slow" avatar is made without `sized`, so that nothing waits for it.
            sheet->addRow(
                QStringLiteral("Offline border · no border · given border · tint "
                               "inside border 2 · loading · failed"),
                {sized(bo, 40, {{}, 1, {}, {}}), sized(bo, 40, {}),
                 sized(cy, 40, {{}, 2, QColor::fromRgba(0xFF0088BB), {}}),
                 sized(cy, 40, {{}, 2, QColor::fromRgba(0xFFEA1C0D), QColor::fromRgba(0x40FF0000)}),
                 new Avatar(slow, 40, Avatar::Options{{}, 1, {}, {}}),
                 sized(gone, 40, {{}, 1, {}, {}})});
            // The five full avatars share one plain widget, so the sheet treats them as a single
            // cell. Zero margins keep them in line with the other rows.
            auto *grid = new QWidget;
            auto *gridRow = new QHBoxLayout(grid);
            gridRow->setContentsMargins(0, 0, 0, 0);
            for (const auto &p : {ann, bo, cy, dee, eli})
                gridRow->addWidget(new FullAvatar(p, 80));
            sheet->addRow(QStringLiteral("FullAvatar 80: online · 3 h · 10 days · 90 s · long "
                                         "name"),
                          {grid});
            // This persona gets a status and no record, so its name view has nothing but the
            // loading state to draw.
            auto loading = Persona::shared(Json(908));
            loading->setStatus(ItemStatus::loading);
            sheet->addRow(QStringLiteral("AvatarWithName 24/5 · 36/6 possessive · PersonaName "
                                         "loading · PersonaAvatar 18 and 34"),
                          {new AvatarWithName(ann, {false, TextStyle{}.withSize(15), [] {}, 24, 5}),
                           new AvatarWithName(bo, {true, TextStyle{}.withSize(17), [] {}, 36, 6}),
                           new PersonaName(loading, TextStyle{}.withSize(15)),
                           [&] {
                               // The function is called on the spot, so the view already has its
                               // size when it enters the list. `screensBox` would not do here, as
                               // it fixes the width and leaves the height open.
                               auto *v = new PersonaAvatarView(dee);
                               v->setFixedSize(18, 18);
                               return v;
                           }(),
                           [&] {
                               auto *v = new PersonaAvatarView(eli);
                               v->setFixedSize(34, 34);
                               return v;
                           }()});
            // The ids are those of the personas made above, written as strings, so the row shows
            // the same faces. The states vary so that attending, declined, unknown and iffy can be
            // compared side by side.
            const QList<Actor> actors{
                Actor("901", ActorState::attending, ActorInvolvement::required),
                Actor("902", ActorState::declined, ActorInvolvement::required),
                Actor("903", ActorState::unknown, ActorInvolvement::required),
                Actor("904", ActorState::attending, ActorInvolvement::required),
                Actor("905", ActorState::iffy, ActorInvolvement::required)};
            // The first and last views differ just in their width, 80 against 60, which shows what
            // happens to the same five people when room runs short. The middle one is limited to 3
            // by its fourth argument.
            sheet->addRow(QStringLiteral("AttendeesAvatars: 40/8 all · 30/12 at most 3 · 40/8 in "
                                         "60 wide"),
                          {screensBox(new AttendeesAvatars(actors, 40, 8), 80),
                           screensBox(new AttendeesAvatars(actors, 30, 12, 3), 60),
                           screensBox(new AttendeesAvatars(actors, 40, 8), 60)});
            sheet->resize(760, sheet->sizeHint().height());
        } else {
            sheet = std::make_unique<ScreenSheet>(QStringLiteral("Project pictures"));
            // Takes the way a project's picture takes in the application: the path yields an icon
            // and the icon makes a new view, which is then fixed to a square.
            auto icon = [](const QString &path, int side) {
                auto *view = ProjectIcon::fromUrl(path)->createView();
                view->setFixedSize(side, side);
                return view;
            };
            // "/up/harbour.png" is answered by the scripted service. The spelling in capitals has
            // no answer of its own, so that view shows the fallback.
            sheet->addRow(QStringLiteral("ProjectIcon 40: project · case · own bitmap · own "
                                         "path with capitals (fallback)"),
                          {icon("/images/vaxel/svg/icon_project.svg", 40),
                           icon("/images/vaxel/svg/icon_case.svg", 40), icon("/up/harbour.png", 40),
                           icon("/up/HARBOUR.PNG", 40)});
            // Three kinds of project: one with a name and its own bitmap, one whose record has no
            // name at all, and one whose title is too long for the boxes it is put in.
            auto named = Project::shared(
                Json(950), Json{{"pname", "Harbour renovation"}, {"icon", "/up/harbour.png"}});
            auto unnamed = Project::shared(Json(951), Json{{"roleid", 1}});
            auto caseProject = Project::shared(
                Json(952),
                Json{{"pname", "Case 2041 – Smith v. Jones, appeal with a very long title"},
                     {"icon", "/images/vaxel/svg/icon_case.svg"}});
            ProjectBox::Options filter;
            filter.onTap = [] {};
            filter.onClear = [] {};
            filter.minWidth = 360;
            filter.border = cStandardBorder();
            ProjectBox::Options plain;
            plain.height = 30;
            ProjectBox::Options large;
            large.fontSize = 20.4;
            large.height = 40;
            large.onTap = [] {};
            // A copy of the filter bar's options, so it keeps the border and the minimum width of
            // 360. Any difference in the picture therefore comes from the project being absent.
            ProjectBox::Options empty = filter;
            empty.onClear = [] {};
            // Two different fallback texts: `emptyText` is shown when there is no project,
            // `unnamedText` when there is one without a name.
            ProjectBox::Options chat;
            chat.emptyText = QStringLiteral("General Chat");
            chat.height = 30;
            ProjectBox::Options undisclosed;
            undisclosed.unnamedText = QStringLiteral("Undisclosed");
            undisclosed.height = 30;
            sheet->addBlock(QStringLiteral("Filter bar: bordered, at least 360, clear button"),
                            new ProjectBox(named, filter));
            sheet->addBlock(QStringLiteral("Without a project (no clear button even with "
                                           "onClear)"),
                            new ProjectBox({}, empty));
            sheet->addRow(QStringLiteral("Header 30, cut at 260 · \"General Chat\" · "
                                         "\"Undisclosed\""),
                          {screensBox(new ProjectBox(caseProject, plain), 260),
                           screensBox(new ProjectBox({}, chat), 170),
                           screensBox(new ProjectBox(unnamed, undisclosed), 170)});
            sheet->addBlock(QStringLiteral("Event page: 40 tall, 20.4, cut at 300"),
                            screensBox(new ProjectBox(caseProject, large), 300));
            sheet->resize(700, sheet->sizeHint().height());
        }
        // The window is handed to the theme manager before it is shown, so that the switch between
        // the themes below reaches it.
        ThemeManager::instance().addWindow(sheet.get());
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
        // A failed load also ends the loading state, so the "gone" avatar passes this wait as
        // well. The macro keeps the event loop running, which the loopback servers need in order
        // to answer.
        for (Avatar *a : waitFor)
            QTRY_VERIFY(!a->isLoading());
        // Site icons and project pictures arrive over the loopback.
        QTest::qWait(300);
        // The same widgets are captured twice, so the second picture also shows whether they
        // follow a theme change after they were built. An empty result from `save` means that no
        // picture was written.
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QVERIFY(!ScreenCapture::save(*sheet, screen, dark).isEmpty());
        }
        // The sheet is destroyed before the held reply is let go, so the body "x", which is no
        // picture, no longer finds an avatar waiting for it.
        sheet.reset();
        service.releaseHeld();
    }

    // Opens the dialog over a small window, captures it in both themes and closes it without
    // giving an answer.
    void urlAskDialog()
    {
        ThemeFixture themes;
        themes.setDark(false);
        ScreenSheet window(QStringLiteral("Files"));
        window.resize(600, 450);
        ThemeManager::instance().addWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The task is started and not awaited, because it ends when the dialog does and awaiting
        // it here would block the captures. The returned object has to be kept, since its `done`
        // tells when the task is over.
        const auto asked =
            startTask(MarrowbyUrlAskDialog::ask(&window, QStringLiteral("Use for all Files")));
        // The host is checked first because `topDialog` is called on it, and it may not exist
        // until the event loop has run.
        QTRY_VERIFY(DialogHost::of(&window) && DialogHost::of(&window)->topDialog());
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QVERIFY(!ScreenCapture::save(window, QStringLiteral("url_ask_dialog"), dark).isEmpty());
        }
        // Closing must end the waiting task too. The window lives on this function's stack, so the
        // task has to be over before the function returns.
        DialogHost::close(DialogHost::of(&window)->topDialog());
        QTRY_VERIFY(asked->done);
    }
};

// The test class stands in a .cpp file, so its moc output is included below; without it the
// Q_OBJECT parts would not link.
CORVANE_TEST_MAIN(TestLinkScreens)
#include "tst_link_screens.moc"
