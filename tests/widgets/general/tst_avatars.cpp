/*
 * Checks the widgets that show people: the avatar with its border, tint and loading states, the
 * name beside it, the row of attendees and the large avatar. A FakeService made afresh for each
 * test answers picture requests, with a plain coloured image for paths under /images/ unless a
 * test sets an answer for a path. Tests make a Persona by id, give it data or a last-online time,
 * build a widget on it and read the widget's state or its pixels. Pictures load and people go
 * offline over time, so those results are polled for with QTRY macros.
 */
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/persona.h"
#include "utils/platform/network_image_loader.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/people/attendees_avatars.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/people/full_avatar.h"
#include "widgets/general/people/persona_avatar_view.h"
#include "widgets/general/people/persona_name.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include <QHBoxLayout>

#include <QBuffer>
#include <QTest>

#include "test_registry.h"

namespace {

// Encodes a 40 by 40 image of one colour as PNG in memory. The buffer writes straight into the
// returned array and must be open for writing before the image is saved.
QByteArray avatarPng(QColor color)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The time is relative to now: a positive value keeps the person online for that many
// milliseconds, a negative one puts the last-online time in the past. Give each use an id of its
// own, as a time already set on a person cannot be moved back.
QSharedPointer<Persona> avatarPerson(int id, qint64 onlineForMs)
{
    auto persona = Persona::shared(Json(id));
    persona->setLastOn(QDateTime::currentDateTime().addMSecs(onlineForMs));
    return persona;
}

} // namespace

class TestAvatars : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        // The loader's cache goes below the fixture's home folder, which is why the process is set
        // up first.
        NetworkImageLoader::instance().setCacheFolder(SessionFixture::homePath() + "/images");
    }
    void init()
    {
        m_service = std::make_unique<FakeService>();
        m_service->pointClientHere();
        // The general answer for pictures. Tests that need another reply add one for the exact
        // path.
        m_service->answerPathPrefix("/images/", FakeReply::text(avatarPng(Qt::darkCyan)));
    }
    void cleanup()
    {
        m_service.reset();
        ProcessState::reset();
    }

    void borders_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("drawn");
        // A person of its own per row: a person's last-online time only moves later.
        QTest::addColumn<int>("person");
        // The four rows cover the choices in turn: width 0 draws no border even with a colour
        // given, a given colour wins over the online state, and without one the border is orange
        // online and black offline.
        QTest::newRow("no width, colour given") << 0.0 << "#ff0000ff" << true << "" << 71;
        QTest::newRow("width and colour") << 2.0 << "#ff00ff00" << false << "#ff00ff00" << 72;
        QTest::newRow("online") << 1.0 << "" << true << "#ffff9944" << 73;
        QTest::newRow("offline") << 1.0 << "" << false << "#ff000000" << 74;
    }

    void borders()
    {
        QFETCH(double, width);
        QFETCH(QString, given);
        QFETCH(bool, online);
        QFETCH(QString, drawn);
        QFETCH(int, person);
        Avatar::Options options;
        options.borderWidth = width;
        if (!given.isEmpty())
            options.borderColor = QColor(given);
        Avatar avatar(avatarPerson(person, online ? 60'000 : -60'000), 40, options);
        const auto border = avatar.borderColorNow();
        // An empty text stands for no border at all.
        QCOMPARE(border ? border->name(QColor::HexArgb) : QString(), drawn);
    }

    void borderTurnsBlackWhenThePersonGoesOffline()
    {
        // Online for 200 ms from now, so the first check sees the online colour and the polling
        // one sees it change with nobody touching the persona.
        Avatar avatar(avatarPerson(52, 200), 40, Avatar::Options{{}, 1, {}, {}});
        QCOMPARE(avatar.borderColorNow()->rgba(), 0xFFFF9944u);
        QTRY_COMPARE(avatar.borderColorNow()->rgba(), 0xFF000000u);
    }

    void tintLeavesTheBorderUncovered()
    {
        Avatar avatar(avatarPerson(53, -1000), 40,
                      Avatar::Options{{}, 2, QColor(Qt::blue), QColor(0x19, 0, 0, 0x19)});
        // The tint covers what is inside the border: 2 from each side of a 40 wide avatar leaves
        // 40 - 2 * 2 = 36.
        QCOMPARE(avatar.overlayBox(), QRectF(2, 2, 36, 36));
        QTRY_VERIFY(!avatar.isLoading());
        // The pixel at x = 1, halfway down, lies in the 2 wide ring. The masks drop the alpha so
        // that the colours alone are compared.
        const QImage picture = avatar.grab().toImage();
        // The ring at the left edge keeps its pure colour.
        QCOMPARE(QColor(picture.pixel(1, 20)).rgb() & 0xFFFFFF, QColor(Qt::blue).rgb() & 0xFFFFFF);
    }

    void loadingShowsDotsThenThePicture()
    {
        m_service->answerPath("/images/slow.png", FakeReply::text(avatarPng(Qt::red)).delayed(150));
        auto persona = Persona::shared(Json(54));
        persona->loadData(Json{{"version", 1}, {"ts", 5}, {"avatar", "/images/slow.png"}});
        Avatar avatar(persona, 40);
        avatar.show();
        QVERIFY(avatar.isLoading());
        QVERIFY(avatar.findChild<BouncingDots *>()->isVisible());
        QTRY_VERIFY(!avatar.isLoading());
        QVERIFY(!avatar.hasFailed());
        // The view catches up with its picture on the next turn of the event loop.
        QTRY_VERIFY(!avatar.findChild<BouncingDots *>()->isVisible());
    }

    void aPictureThatCannotLoadFails()
    {
        // The persona names gone.png, but the avatar asks for a name with the size in it, so the
        // missing answer is set for that one. Otherwise the general answer for /images/ would
        // serve a picture and the avatar would not fail.
        m_service->answerPath("/images/gone-80x80.png", FakeReply::notFound());
        auto persona = Persona::shared(Json(55));
        persona->loadData(Json{{"version", 1}, {"ts", 5}, {"avatar", "/images/gone.png"}});
        Avatar avatar(persona, 40);
        PersonaAvatarView small(persona);
        // Waits until loading has ended either way, so that a picture that loads after all fails
        // the next line at once instead of after a timeout.
        QTRY_VERIFY(avatar.hasFailed() || !avatar.isLoading());
        QVERIFY(avatar.hasFailed());
    }

    void nameWhileLoadingAndAfter()
    {
        auto persona = Persona::shared(Json(56));
        persona->setStatus(ItemStatus::loading);
        // The last argument asks for the possessive form, which is why the loaded name reads
        // "Ana's" below.
        PersonaName name(persona, {}, true);
        QVERIFY(name.isShowingLoading());
        QCOMPARE(name.text(), QStringLiteral(" Loading..."));
        // The busy arc is the name's colour at half opacity.
        const auto *busy = name.findChild<CircularBusy *>();
        QVERIFY(busy);
        QColor expected = name.findChild<OverflowText *>()->textColor();
        expected.setAlpha(PersonaName::busyAlpha);
        QCOMPARE(busy->color(), expected);
        name.setTextStyle(TextStyle().withColor(QColor(Qt::white)));
        // A new text style must recolour the arc too, and keep its reduced alpha.
        QCOMPARE(busy->color().rgba(), qRgba(255, 255, 255, PersonaName::busyAlpha));
        persona->loadData(Json{{"version", 1}, {"ts", 9}, {"nickname", "Ana"}});
        QTRY_COMPARE(name.text(), QStringLiteral("Ana's"));
        QVERIFY(!name.isShowingLoading());
        PersonaName unknown(Persona::shared(Json(57)));
        // Without a nickname the text falls back to the id.
        QCOMPARE(unknown.text(), QStringLiteral("Unknown (id: 57)"));
    }

    void avatarWithNameTapsBothWays()
    {
        int taps = 0;
        AvatarWithName row(Persona::shared(Json(58)),
                           AvatarWithName::Options{false, {}, [&taps] { ++taps; }, 24, 5});
        row.show();
        QCOMPARE(row.avatar()->options().borderWidth, 1.0);
        QTest::mouseClick(row.avatar(), Qt::LeftButton, {}, QPoint(12, 12));
        QTest::mouseClick(row.nameArea(), Qt::LeftButton, {}, QPoint(5, 5));
        // One tap for the picture and one for the name; a click handled twice would go past 2.
        QTRY_COMPARE(taps, 2);
        QCOMPARE(row.sizeHint().height(), 24 + 6);
    }

    // The name grows with the text scale and stays whole (it was cut to its old width: the
    // name's view lays its text out by hand, so nothing told its row that it had grown).
    void nameKeepsWholeWhenTheTextScaleGrows()
    {
        auto persona = Persona::shared(Json(59));
        persona->loadData(Json{{"version", 1}, {"ts", 9}, {"nickname", "Carla"}});
        QWidget window;
        MediaQuery media;
        Provider::provide(&window, &media);
        auto *layout = new QHBoxLayout(&window);
        auto *row = new AvatarWithName(persona, AvatarWithName::Options{false, {}, {}, 24, 5});
        layout->addWidget(row);
        // The stretch takes the spare width of the window, so the row gets what it asks for and
        // the text's width follows its own hint.
        layout->addStretch(1);
        window.resize(400, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *text = row->findChild<OverflowText *>();
        const int before = text->width();
        media.setTextScaleFactor(1.5);
        // Scaling by 1.5 should widen the text by about half. Asking for 1.3 leaves room for
        // rounding: a text 40 wide must pass 52.
        QTRY_VERIFY(text->width() > before * 1.3);
        QTRY_VERIFY(!text->isCut());
        QCOMPARE(text->width(), text->sizeHint().width());
    }

    void attendeeLooks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("border");
        QTest::addColumn<bool>("tinted");
        // Declined and not answered share the red border of 2; the tint tells them apart. The
        // other states leave the colour unset, so the avatar picks it by online state.
        QTest::newRow("declined") << int(ActorState::declined) << 2.0 << "#ffea1c0d" << true;
        QTest::newRow("not answered") << int(ActorState::unknown) << 2.0 << "#ffea1c0d" << false;
        QTest::newRow("attending") << int(ActorState::attending) << 1.0 << "" << false;
        QTest::newRow("iffy") << int(ActorState::iffy) << 1.0 << "" << false;
    }

    void attendeeLooks()
    {
        QFETCH(int, state);
        QFETCH(double, width);
        QFETCH(QString, border);
        QFETCH(bool, tinted);
        const auto look = AttendeesAvatars::lookOf(ActorStates::fromValue(state));
        QCOMPARE(look.borderWidth, width);
        QCOMPARE(look.borderColor ? look.borderColor->name(QColor::HexArgb) : QString(), border);
        QCOMPARE(look.overlayColor.has_value(), tinted);
    }

    // Pictures are placed from the right edge, each 8 further left, and one counts as long as its
    // left edge is above 0. At width 56 the left edges are 16, 8 and 0, so two are shown; at 48
    // they are 8 and 0, so one. At width 30 the last actor is shown although its left edge would
    // be -10.
    void attendeePlacement_data()
    {
        QTest::addColumn<int>("actors");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<int>("shown");
        QTest::newRow("five, at most three") << 5 << 300 << 3 << 3;
        QTest::newRow("no limit") << 5 << 300 << 0 << 5;
        QTest::newRow("room for one") << 5 << 30 << 0 << 1;
        QTest::newRow("left edge must stay inside") << 5 << 56 << 0 << 2;
        QTest::newRow("exactly at the edge is out") << 5 << 48 << 0 << 1;
    }

    void attendeePlacement()
    {
        QFETCH(int, actors);
        QFETCH(int, width);
        QFETCH(int, maxCount);
        QFETCH(int, shown);
        // A maxCount of 0 in the rows stands for no limit.
        const std::optional<int> limit = maxCount ? std::optional(maxCount) : std::nullopt;
        QCOMPARE(AttendeesAvatars::shownCount(actors, width, 40, 8, limit), shown);

        QList<Actor> list;
        for (int i = 0; i < actors; ++i)
            list.append(
                Actor(QString::number(60 + i), ActorState::attending, ActorInvolvement::required));
        AttendeesAvatars view(list, 40, 8, limit);
        view.resize(width, 40);
        view.show();
        // Only the pictures placed are made (each made picture loads its person's picture).
        int visible = 0;
        int made = 0;
        // The list has an entry for each actor, null where no picture was made, so entries are
        // tested before use.
        for (auto *avatar : view.avatars()) {
            made += avatar ? 1 : 0;
            visible += avatar && avatar->isVisible() ? 1 : 0;
        }
        QCOMPARE(made, shown);
        QCOMPARE(visible, shown);
        QCOMPARE(view.findChildren<Avatar *>().size(), shown);
        // The last actor stands at the right edge, on top.
        QCOMPARE(view.avatars().last()->geometry().right(), width - 1);
        // Neighbours overlap, and childAt returns the topmost widget at a point, so this checks
        // the stacking as well as the place.
        QCOMPARE(view.childAt(width - 2, 20), view.avatars().last());
    }

    void fullAvatarTexts()
    {
        // Three hours ago, in milliseconds, which the view shortens to "3h".
        auto persona = avatarPerson(70, -3 * 3600 * 1000LL);
        persona->loadData(Json{{"version", 1}, {"ts", 9}, {"nickname", "Bea"}});
        FullAvatar full(persona, 80);
        full.show();
        QTRY_COMPARE(full.nameText(), QStringLiteral("Bea"));
        QCOMPARE(full.lastOnlineText(), QStringLiteral("3h"));
        QCOMPARE(full.picture()->avatarSize(), 73.0);
        QCOMPARE(full.picture()->options().borderWidth, 3.0);
    }

private:
    // Made in init and dropped in cleanup, so answers set by one test do not reach the next.
    std::unique_ptr<FakeService> m_service;
};

CORVANE_TEST_MAIN(TestAvatars)
#include "tst_avatars.moc"
