/*
 * Checks how the channel header picks its variant, title, icon ground and project box, what its
 * taps do, and how the people grid sizes and orders its cells. The header tests start from
 * headerChannel() and change only the part they are about, such as the name, route or event.
 * Headers and grids build and update after the call that causes it, so results are awaited with
 * the QTRY macros, and immediate checks are used for what must already hold. Personas, the project
 * filter and the theme are shared across the process, which is why cleanup() runs between tests.
 */
#include "pages/parts/avatars.h"
#include "pages/parts/channel_header.h"
#include "pages/parts/channel_title_row.h"
#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/people/full_avatar.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QScrollArea>
#include <QTest>

#include "test_registry.h"

namespace {

// An empty name makes the header use its fallback texts. No event is set, so a planner channel
// made here shows its name until a test supplies one.
ChannelHeader::Channel headerChannel(LinkType type, const QString &name = QStringLiteral("Plans"))
{
    ChannelHeader::Channel channel;
    channel.linkType = type;
    channel.projectId = QStringLiteral("7");
    channel.name = name;
    channel.route = ChatChannelRoute(QStringLiteral("7"), QString::number(LinkTypes::value(type)),
                                     QStringLiteral("u-1"));
    return channel;
}

} // namespace

Q_DECLARE_METATYPE(ChannelHeader::Variant)

// The channel header's kinds and taps, and the people grid's cells.
class TestChannelHeader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Runs after each data row as well as after each plain test, so rows can't influence one
    // another.
    void cleanup() { ProcessState::reset(); }

    void variants_data()
    {
        QTest::addColumn<LinkType>("type");
        QTest::addColumn<ChannelHeader::Variant>("variant");
        using V = ChannelHeader::Variant;
        // The rows come from the enum table, so a newly added link type is tested without an edit
        // here. It is expected to be a label unless it gets a branch below.
        for (LinkType type : enumTable<LinkType>().all()) {
            V variant = V::label;
            if (type == LinkType::task || type == LinkType::project)
                variant = V::standard;
            else if (type == LinkType::persona)
                variant = V::persona;
            else if (type == LinkType::planner)
                variant = V::planner;
            QTest::newRow(qPrintable(enumName(type))) << type << variant;
        }
    }
    void variants()
    {
        QFETCH(LinkType, type);
        QFETCH(ChannelHeader::Variant, variant);
        ChannelHeader header(headerChannel(type), true);
        header.show();
        // A label header has no title row, so waiting for the row alone would time out for those
        // types. The second condition lets them through.
        QTRY_VERIFY(header.titleRow() || header.variant() == ChannelHeader::Variant::label);
        QCOMPARE(header.variant(), variant);
        switch (variant) {
        case ChannelHeader::Variant::standard:
            QVERIFY(header.projectBox());
            QCOMPARE(header.titleText(), QStringLiteral("Plans"));
            break;
        case ChannelHeader::Variant::persona:
            QVERIFY(!header.projectBox());
            // A private chat ignores the channel's name: "Plans" was passed in, yet this fixed
            // text is the title.
            QCOMPARE(header.titleText(), QStringLiteral("Private chat with"));
            break;
        case ChannelHeader::Variant::planner:
            QVERIFY(header.projectBox());
            // The channel carries no event, so the planner variant falls back to the channel's
            // name.
            QVERIFY(!header.showsEvent());
            QCOMPARE(header.titleText(), QStringLiteral("Plans"));
            break;
        case ChannelHeader::Variant::label:
            QVERIFY(!header.titleRow());
            QVERIFY(!header.projectBox());
            // The title comes from the link type here, not from the name "Plans".
            QCOMPARE(header.titleText(), LinkTypes::label(type));
            break;
        }
    }

    // The white section icon sits on a tile of the overlay's blue on a light bar only, and the
    // tile follows a live switch of the theme.
    void iconGroundFollowsTheTheme()
    {
        ThemeFixture themes;
        themes.setDark(false);
        ChannelHeader header(headerChannel(LinkType::project), false);
        ThemeManager::instance().addWindow(&header);
        header.show();
        // Looks the icon up afresh on each call, so the checks hold even if a theme switch
        // rebuilds the title row. It gives null until there is a row, hence the null test in the
        // waits below.
        auto icon = [&header]() -> SvgPictureView * {
            return header.titleRow() ? header.titleRow()->findChild<SvgPictureView *>() : nullptr;
        };
        QTRY_VERIFY(icon());
        QVERIFY(icon()->ground());
        // The expected colour is read from the light theme itself, so a change of palette needs no
        // change here.
        QCOMPARE(icon()->ground()->color, CorvaneTheme::light().color(ColorRole::servicesOverlay));
        themes.setDark(true);
        QTRY_VERIFY(icon() && !icon()->ground());
        themes.setDark(false);
        QTRY_VERIFY(icon() && icon()->ground());
    }

    void titleTaps_data()
    {
        QTest::addColumn<LinkType>("type");
        QTest::addColumn<bool>("linked");
        QTest::newRow("project linked") << LinkType::project << true;
        QTest::newRow("project on its page") << LinkType::project << false;
        QTest::newRow("private linked") << LinkType::persona << true;
        QTest::newRow("event linked") << LinkType::planner << true;
        QTest::newRow("event on its page") << LinkType::planner << false;
    }
    void titleTaps()
    {
        QFETCH(LinkType, type);
        QFETCH(bool, linked);
        auto navigator = RecordingNavigator::install();
        ChannelHeader::Channel channel = headerChannel(type);
        // An event's title leads to the event's own page, so the route is replaced and the path
        // compared below is that of event 31.
        if (type == LinkType::planner)
            channel.route = EventPage(QStringLiteral("31"));
        ChannelHeader header(channel, linked);
        header.show();
        QTRY_VERIFY(header.titleRow());
        auto *row = qobject_cast<ChannelTitleRow *>(header.titleRow());
        QVERIFY(row);
        QCOMPARE(row->hasTap(), linked);
        // Clicks 5 pixels from the right edge at half height, so the tap has to work at the far
        // end of the row and not just on the text.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 5, row->height() / 2));
        if (linked) {
            QTRY_COMPARE(navigator->navigated.size(), 1);
            QCOMPARE(navigator->navigated.first().path, channel.route.path);
        } else {
            // There is nothing to wait for when no navigation is expected, so a late one gets 50
            // ms to show up before the list is checked.
            QTest::qWait(50);
            QVERIFY(navigator->navigated.isEmpty());
        }
    }

    void nameFallbacks()
    {
        ChannelHeader header(headerChannel(LinkType::task, QString()), false);
        header.show();
        QTRY_COMPARE(header.titleText(), QStringLiteral("Unknown"));
        auto *box = qobject_cast<ProjectBox *>(header.projectBox());
        QVERIFY(box);
        // Title and box have separate fallbacks: the title is "Unknown" for both channels, while
        // the box reads "unknown" for a task and "Undisclosed" for an event.
        QCOMPARE(box->text(), QStringLiteral("unknown"));
        ChannelHeader event(headerChannel(LinkType::planner, QString()), false);
        event.show();
        QTRY_COMPARE(event.titleText(), QStringLiteral("Unknown"));
        QCOMPARE(qobject_cast<ProjectBox *>(event.projectBox())->text(),
                 QStringLiteral("Undisclosed"));
    }

    void projectBoxFiltersAndOpensTheBars()
    {
        RollupController rollup;
        QWidget bar;
        bar.setFixedHeight(58);
        rollup.setFilterBar(&bar);
        QWidget page;
        // The header is a child of this page, so its project box reaches the same rollup
        // controller that the test moves and reads.
        Provider::provide<RollupController>(&page, &rollup);
        auto *header = new ChannelHeader(headerChannel(LinkType::project), true, &page);
        page.show();
        QTRY_VERIFY(header->projectBox());
        rollup.onMove(true, -20);
        // The bars must be rolled away first, or the offset of 0 checked at the end would hold
        // without the tap doing anything.
        QVERIFY(rollup.offset() > 0);
        auto *box = qobject_cast<ProjectBox *>(header->projectBox());
        // Half the height on both axes puts the click near the left end of the box, however wide
        // its text makes it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        QTRY_VERIFY(ProjectFilter::instance().project());
        QCOMPARE(ProjectFilter::instance().project()->id(), QStringLiteral("7"));
        QCOMPARE(rollup.offset(), 0.0);
    }

    void eventShowsFromTheNextBuildOnceReady()
    {
        QSharedPointer<CalendarEvent> event = CalendarEvent::shared(Json(731));
        ChannelHeader::Channel channel = headerChannel(LinkType::planner);
        // The lambda captures the local variable by reference, so assigning a new event below
        // changes what the header will read without telling the header. The variable is declared
        // before the header and therefore outlives it.
        channel.event = [&event] { return event; };
        ChannelHeader header(channel, true);
        header.show();
        QTRY_VERIFY(header.titleRow());
        QVERIFY(!header.showsEvent());
        const QDateTime start = DateTimeEx::build(2031, 3, 12, 10, 0, 0);
        Json meeting = FakeCalendar::meeting(731, start, start.addSecs(3600));
        meeting["summary"] = "Budget review";
        event = CalendarEvent::fromSite(meeting);
        QVERIFY(event && event->isReady());
        // The header does not watch the event: it shows it from its next build.
        QVERIFY(!header.showsEvent());
        // Asks for the rebuild by hand. It need not happen within this call, so the event is
        // awaited.
        header.watcher().markDirty();
        QTRY_VERIFY(header.showsEvent());
        QCOMPARE(header.titleText(), QStringLiteral("Budget review"));
    }

    void avatarCells()
    {
        // 4 columns on a page 800 wide at text scale 1: cells 185.5 wide, ratio 185.5 / 232.7.
        QCOMPARE(Avatars::cellWidth(800, 4), 185.5);
        // The ratio is width over height. The height of 232.7 is the width 185.5 plus 27.2 plus
        // 20. The tolerance allows for floating-point rounding.
        QVERIFY(qAbs(Avatars::cellRatio(800, 4, 1) - 185.5 / 232.7) < 1e-12);
        // At text scale 2 the 27.2 doubles to 54.4 while the 20 stays, giving a height of 259.9
        // and a narrower ratio, so larger text gets a taller cell.
        QVERIFY(qAbs(Avatars::cellRatio(800, 4, 2) - 185.5 / (185.5 + 54.4 + 20)) < 1e-12);
    }

    void avatarGridFollowsTheOrder()
    {
        const QDateTime now = QDateTime::currentDateTime();
        auto early = Persona::shared(Json(901));
        auto late = Persona::shared(Json(902));
        early->setLastOn(now.addSecs(-600));
        late->setLastOn(now.addSecs(-60));
        Avatars grid(60, 60, 4);
        grid.resize(800, 400);
        grid.show();
        QTRY_VERIFY(grid.cellOf(QStringLiteral("901")));
        // Gives the person's position in the grid's order, or -1 when absent. The cast is needed
        // because both returns of a lambda without a declared type must have the same type.
        const auto indexOf = [&grid](const QString &id) {
            for (qsizetype i = 0; i < grid.people().size(); ++i)
                if (grid.people()[i]->id() == id)
                    return i;
            return qsizetype(-1);
        };
        // Most recently seen comes first: 902 was on 60 seconds ago, 901 600 seconds ago.
        QVERIFY(indexOf(QStringLiteral("902")) < indexOf(QStringLiteral("901")));
        QCOMPARE(grid.people().size(), Persona::lastOnList().size());
        FullAvatar *cell = grid.cellOf(QStringLiteral("901"));
        // Seen later: the person moves to the front, keeping the cell.
        early->setLastOn(now);
        QTRY_COMPARE(indexOf(QStringLiteral("901")), qsizetype(0));
        // The same pointer as before the move shows that the cell was moved, not destroyed and
        // made again.
        QCOMPARE(grid.cellOf(QStringLiteral("901")), cell);
        // The widgets must have changed places on screen too, not only the entries in the list.
        QVERIFY(grid.cellOf(QStringLiteral("901"))->x() < grid.cellOf(QStringLiteral("902"))->x());
    }

    // A grid lower than a row of people (the services overlay of a short window at a large
    // text scale) shows the first row whole, its names and times too, with smaller pictures;
    // a grid with room keeps the pictures at their size.
    void aLowGridShowsAWholeRow_data()
    {
        QTest::addColumn<double>("textScale");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("smaller");
        // The first two rows keep the height at 104 and vary the text scale; the third keeps the
        // scale of 1.5 and adds height. So a low grid alone is enough to shrink the pictures, and
        // large text alone is not.
        QTest::newRow("1.5, low") << 1.5 << 104 << true;
        QTest::newRow("1, low") << 1.0 << 104 << true;
        QTest::newRow("1.5, with room") << 1.5 << 400 << false;
    }

    void aLowGridShowsAWholeRow()
    {
        QFETCH(double, textScale);
        QFETCH(int, height);
        QFETCH(bool, smaller);
        auto person = Persona::shared(Json(903), Json{{"nickname", "Carla"}, {"version", 1}});
        person->setLastOn(QDateTime::currentDateTime().addSecs(-600));
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(textScale);
        // The grid takes its text scale from the media query provided on its parent window, so
        // this comes before the grid is built.
        Provider::provide(&window, &media);
        auto *grid = new Avatars(120, 60, 5, &window);
        grid->setGeometry(0, 0, 800, height);
        window.resize(800, height);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(grid->cellOf(QStringLiteral("903")));
        FullAvatar *cell = grid->cellOf(QStringLiteral("903"));
        QTRY_VERIFY(cell->isVisible());
        // The whole cell, its time at the bottom included, lies inside what the grid shows.
        QWidget *viewport = grid->scrollArea()->viewport();
        // The cell's rectangle is mapped into the viewport, the part of the scroll area that can
        // be seen. Being visible in Qt's sense is not enough, as a cell cut off by scrolling still
        // counts as visible.
        const QRect shown(cell->mapTo(viewport, QPoint(0, 0)), cell->size());
        QVERIFY2(viewport->rect().contains(shown),
                 qPrintable(QStringLiteral("cell %1 px high from %2, grid %3 high")
                                .arg(shown.height())
                                .arg(shown.top())
                                .arg(viewport->height())));
        // The cell must have the full height it asks for; a squeezed one could fit the viewport
        // and still cut off its text.
        QCOMPARE(cell->height(), cell->sizeHint().height());
        // As wide as at the full size, for the name and the time.
        QCOMPARE(cell->width(), 120);
        // Compares the outcome of the size test with the column, so the roomy row also proves that
        // the pictures were not shrunk.
        QCOMPARE(grid->shownSize() < grid->avatarSize(), smaller);
        // The picture follows the size in use, less the fixed inset, so it shrinks while the cell
        // stays 120 wide.
        QCOMPARE(cell->picture()->avatarSize(), grid->shownSize() - FullAvatar::pictureInset);
    }
};

CORVANE_TEST_MAIN(TestChannelHeader)
#include "tst_channel_header.moc"
