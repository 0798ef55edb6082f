/*
 * Draws the shared controls and a few open dialogs as pictures, each once light and once dark. The
 * builder functions return a ScreenSheet of captioned rows; sheets() picks one by the screen name
 * in its data table, sizes it and captures it without showing it itself. dialogs() instead shows a
 * backdrop window, opens one dialog over it and captures that window. In both, the theme fixture
 * is set to light before the widgets are built, and the same widgets are then switched to dark. A
 * capture passes when save() answers something non-empty, so a wrong look does not fail a test.
 */
#include "database/log_row.h"
#include "support/screen_capture.h"
#include "support/theme_fixture.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialogs.h"
#include "widgets/dialogs/log_row_dialog.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/busy/page_loading.h"
#include "widgets/general/busy/title_spinner.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/button_box.h"
#include "widgets/general/controls/label_item.h"
#include "widgets/general/controls/labled_checkbox.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/dev/debug_refresh_info.h"
#include "widgets/general/dev/text_scale_toggle.h"
#include "widgets/general/dev/theme_toggle.h"
#include "widgets/general/scroll/free_scroll_view.h"
#include "widgets/general/scroll/more_list_view.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/text/unread_text_link.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"
#include "widgets/view/watching_widget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "support/screen_sheet.h"
#include "support/test_await.h"
#include "test_registry.h"

// Not checks but pictures for a person to look at: every variant of the shared controls, in
// the light and the dark theme, built once and switched live as the application switches.

namespace {

// The picture is made for exactly the side the view is then fixed to, so a layout can neither
// stretch nor squeeze it. The view has no parent yet: whoever receives it must put it into a
// widget that owns it.
SvgPictureView *sheetIcon(FigmaSvgData &icon, int side)
{
    auto *view = new SvgPictureView(icon.svgSized(side, side));
    view->setFixedSize(side, side);
    return view;
}

// Adding the inner widget to the box's layout also makes the box its parent, so the caller has
// just the box to hand on.
QWidget *framed(QWidget *inner, QSize size)
{
    // A fixed box, outlined, so that the room a view takes shows.
    auto *box = new QWidget;
    box->setFixedSize(size);
    auto *layout = new QHBoxLayout(box);
    // Without this the style's default margins would take some of the room, and a 480 × 320 box
    // would give its view less than the caption says.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    return box;
}

ScreenSheet *buttonsSheet()
{
    auto *sheet = new ScreenSheet(QStringLiteral("Buttons, labels and busy indicators"));
    // An empty lambda still counts as a handler, so the first three are live although a click does
    // nothing. The last three are the same calls with the handler left out, and that absence is
    // what makes the disabled variants.
    sheet->addRow(QStringLiteral("button · buttonIcon · tinyButton, then each disabled"),
                  {button(QStringLiteral("OK"), [] {}), buttonIcon(QStringLiteral("Add"), [] {}),
                   tinyButton(QStringLiteral("Show more"), [] {}), button(QStringLiteral("OK")),
                   buttonIcon(QStringLiteral("Add")), tinyButton(QStringLiteral("Show more"))});
    sheet->addRow(QStringLiteral("ButtonBox.text · ButtonBox with an accent fill"),
                  {ButtonBox::text(QStringLiteral("Join meeting"), [] {}),
                   new ButtonBox(
                       new StyledText(QStringLiteral("Custom child")), [] {},
                       CorvaneColors::fixed(ColorRole::accent))});
    // These controls get their state before LabelItem wraps them. The disabled box is built first
    // but placed last, so the order of the row comes from the list below and not from the order of
    // creation.
    auto *offBox = new QCheckBox;
    offBox->setEnabled(false);
    auto *radio = new QRadioButton;
    radio->setChecked(true);
    auto *onBox = new QCheckBox;
    onBox->setChecked(true);
    sheet->addRow(QStringLiteral("LabelItem: check box, radio button, disabled check box"),
                  {new LabelItem(onBox, QStringLiteral("Show seconds")),
                   new LabelItem(radio, QStringLiteral("Week starts Monday")),
                   new LabelItem(offBox, QStringLiteral("Not available"))});
    sheet->addRow(QStringLiteral("LoadingPageSpinner 48 · given colour 32 · TitleSpinner · "
                                 "LineSpinner · LineSpinner blue"),
                  {new LoadingPageSpinner,
                   new LoadingPageSpinner(CorvaneColors::fixed(ColorRole::brandBlue), 32),
                   new TitleSpinner(true), new LineSpinner(true),
                   new LineSpinner(true, CorvaneColors::fixed(ColorRole::brandBlue))});
    sheet->addRow(QStringLiteral("BusyLine"),
                  {new BusyLine(QStringLiteral("Loading all the projects"))});
    // Both icons are 24 px, so the two differ in the box around them: the first keeps the default
    // size, which the caption gives as 40, and the second passes 36 after its handler.
    sheet->addRow(QStringLiteral("TitleBarIcon 40 · TitleBarIcon 36"),
                  {new TitleBarIcon(sheetIcon(IconsWidgets::search(), 24), [] {}),
                   new TitleBarIcon(
                       sheetIcon(IconsWidgets::close(), 24), [] {}, 36)});
    return sheet;
}

ScreenSheet *dialogPartsSheet()
{
    auto *sheet = new ScreenSheet(QStringLiteral("Dialog parts"));
    sheet->addRow(QStringLiteral("LabledCheckbox: ticked, cleared"),
                  {new LabledCheckbox(QStringLiteral("Use for all Files"), true, [](auto) {}),
                   new LabledCheckbox(QStringLiteral("Remember"), false, [](auto) {})});
    // One style for all three links, so what differs between them in the picture comes from their
    // labels and counts.
    TextStyle style;
    style.fontSize = 15;
    // The total comes before the unread count in the arguments, the reverse of the caption: 1500,
    // 12 is "12 of 1,500". The second has nothing unread, and the third has 3 unread with no total
    // known, which is nullopt and not 0.
    sheet->addRow(QStringLiteral("UnreadTextLink: 12 of 1,500 · none unread · unknown total"),
                  {new UnreadTextLink(QStringLiteral("Discussion"), 1500, 12, style),
                   new UnreadTextLink(QStringLiteral("Files"), 1500, 0, style),
                   new UnreadTextLink(QStringLiteral("Links"), std::nullopt, 3, style)});
    // The {} is an empty handler, which disables the button; the [] {} above it is a real one that
    // does nothing.
    sheet->addRow(QStringLiteral("TextButton enabled · disabled"),
                  {TextButton::text(QStringLiteral("Cancel"), [] {}),
                   TextButton::text(QStringLiteral("Disabled"), {})});
    return sheet;
}

ScreenSheet *scrollViewsSheet()
{
    auto *sheet = new ScreenSheet(QStringLiteral("Scroll views"));
    // Returns a row builder for one height. The height is captured by value because the builder
    // goes on being called by the list view after rows() has returned. The parent it is offered is
    // ignored, and the index starts at 0, so row 0 reads "Message 1".
    const auto rows = [](int height) {
        return [height](QWidget *, int index) -> QWidget * {
            auto *row = new StyledText(QStringLiteral("Message %1").arg(index + 1));
            row->setFixedHeight(height);
            row->setContentsMargins(12, 0, 0, 0);
            // Rows of 11 px are too low for the normal text, so anything under 16 px takes the
            // small label role; the 24 px rows keep the default.
            if (height < 16)
                row->setRole(TextRole::labelSmall);
            return row;
        };
    };
    // Both lists have the same 260 px of height and differ in their rows: 10 whole rows of 24 px
    // fit (240), but 23 of 11 px (253). The number of items is not set here, so a change to the
    // view's own count can turn the scrolling case into a fitting one or the other way round.
    auto *scrolling = new MoreListView(rows(24));
    scrolling->setFixedSize(240, 260);
    auto *fitting = new MoreListView(rows(11));
    fitting->setFixedSize(240, 260);
    // Thirty lines of some 75 characters each, too much for 300 × 260 px, so that the free view
    // has something to scroll to. The durations run from 37 to 1110.
    QString lines;
    for (int line = 1; line <= 30; ++line)
        lines +=
            QStringLiteral("%1  {\"type\": \"corvane_send\", \"func\": \"calendar.events.get2\", "
                           "\"duration\": %2}\n")
                .arg(line, 2)
                .arg(line * 37);
    // Each line ends in a line break, so the text is trimmed lest the last one add an empty line
    // at the bottom.
    auto *free = new FreeScrollView(new StyledText(lines.trimmed()));
    free->setFixedSize(300, 260);
    sheet->addRow(QStringLiteral("MoreListView scrolling (arrow after the last item) · fitting "
                                 "(arrow on the bottom edge) · FreeScrollView"),
                  {scrolling, fitting, free});
    return sheet;
}

ScreenSheet *pillsSheet()
{
    auto *sheet = new ScreenSheet(QStringLiteral("Pill buttons"));
    // Options for the last pill of the first row. QMargins takes left, top, right, bottom, so the
    // padding is 12 px at the sides and 6 px above and below. The border has the same brand blue
    // as the pill's text.
    PillBox::Options bordered;
    bordered.backgroundColor = CorvaneColors::fixed(ColorRole::whiteSurface);
    bordered.border = BorderSide{CorvaneColors::fixed(ColorRole::brandBlue), 1};
    bordered.padding = QMargins(12, 6, 12, 6);
    bordered.radius = 40;
    bordered.shrink = true;
    // As with the buttons, the handler makes the difference: the first icon and the bordered pill
    // get none and are still, while the icon on accent passes one after its fill colour.
    sheet->addRow(QStringLiteral("PillBox.icon still · tappable on accent · PillBox.text · "
                                 "tinyTextButton · a still pill with a border"),
                  {PillBox::icon(sheetIcon(IconsWidgets::search(), 28), 40),
                   PillBox::icon(sheetIcon(IconsWidgets::moreVertical(), 28), 40,
                                 CorvaneColors::fixed(ColorRole::accent), [] {}),
                   PillBox::text(QStringLiteral("Today"), std::nullopt, [] {}),
                   PillBox::tinyTextButton([] {}, nullptr, QStringLiteral("Join")),
                   new PillBox(new StyledText(QStringLiteral("Bordered"),
                                              TextStyle().withColor(
                                                  CorvaneColors::fixed(ColorRole::brandBlue))),
                               bordered)});
    sheet->addRow(QStringLiteral("PillBox.addIcon · PillBox.menuX · PillBox.cancel"),
                  {PillBox::addIcon(
                       sheetIcon(IconsWidgets::addCircle(), 42), [] {}, QStringLiteral("Add file")),
                   PillBox::menuX(), PillBox::cancel()});
    sheet->addRow(QStringLiteral("PillBoxButton off · on · disabled"),
                  {new PillBoxButton(QStringLiteral("Week"), PillBoxState::off, [] {}),
                   new PillBoxButton(QStringLiteral("Month"), PillBoxState::on, [] {}),
                   new PillBoxButton(QStringLiteral("Year"), PillBoxState::disabled)});
    // One handler that does nothing serves all the radios and the value pill; its const int &
    // matches their value type.
    const auto pick = [](const int &) {};
    // The disabled radio gets the handler too, so here the state alone disables it, whereas the
    // "Year" button above has no handler either. The fourth passes a view where the others pass a
    // text as label.
    sheet->addRow(
        QStringLiteral("PillBoxRadio off · on · disabled · with a label view · "
                       "PillBoxValue"),
        {new PillBoxRadio<int>(1, PillBoxState::off, pick, QStringLiteral("Mine")),
         new PillBoxRadio<int>(2, PillBoxState::on, pick, QStringLiteral("All")),
         new PillBoxRadio<int>(3, PillBoxState::disabled, pick, QStringLiteral("Invites")),
         new PillBoxRadio<int>(4, PillBoxState::on, pick,
                               sheetIcon(IconsWidgets::smallTwoMember(), 22)),
         new PillBoxValue<int>(sheetIcon(IconsWidgets::information(), 28), 5, pick)});
    return sheet;
}

// The theme button in each mode, as pictures: the button shows the mode of the preferences, and
// the sheet itself must stay in the mode it is drawn in.
QList<QWidget *> themeTogglePictures(Settings &settings)
{
    // The labels collected here have no parent; the caller must place them in a sheet, which then
    // owns them.
    QList<QWidget *> pictures;
    // The loop writes to the caller's own preferences and ends on system, so the mode found here
    // has to be put back before returning.
    const ThemeMode kept = settings.themeMode();
    // A scratch parent that is not shown. It owns the toggle and takes it along when the function
    // returns, which is fine because the labels hold pixmaps and no pointer to the toggle.
    QWidget host;
    Provider::provide(&host, &settings);
    auto *toggle = new ThemeToggle(&host);
    host.resize(60, 60);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark, ThemeMode::system}) {
        settings.setThemeMode(mode);
        // Nothing runs the event loop between the change of mode and the drawing, so a refresh
        // left for later would come too late and the picture could show the mode before.
        toggle->watcher().refreshNow();
        QPixmap drawn(toggle->size());
        // A new pixmap holds undefined pixels. The clear fill together with DrawChildren alone,
        // which leaves the window background out, lets the sheet's own surface show around the
        // button.
        drawn.fill(Qt::transparent);
        toggle->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        auto *picture = new QLabel;
        picture->setPixmap(drawn);
        pictures.append(picture);
    }
    settings.setThemeMode(kept);
    return pictures;
}

// The caller sets the text scale preferences before this call and provides the same settings to
// the finished sheet, since the TextScaleToggle made here has no provider above it yet.
ScreenSheet *devButtonsSheet(Settings &settings)
{
    auto *sheet = new ScreenSheet(QStringLiteral("Developer buttons"));
    QList<QWidget *> buttons = themeTogglePictures(settings);
    // Unlike the theme buttons, which are pictures by now, this is the live widget and follows the
    // theme of the sheet.
    auto *scale = new TextScaleToggle;
    buttons.append(scale);
    sheet->addRow(QStringLiteral("ThemeToggle light · dark · system · TextScaleToggle"), buttons);
    auto *resting = new DebugRefreshInfo(0, CorvaneColors::fixed(ColorRole::whiteSurface));
    // The number repeats the constructor's 0, so it is not counted again and the badge stays at
    // one build.
    resting->build(0);
    auto *flashed = new DebugRefreshInfo(0, CorvaneColors::fixed(ColorRole::whiteSurface));
    // Seeded before the numbered builds, so the random colours they draw do not vary from run to
    // run.
    flashed->setSeed(3);
    // Each new number counts once: the 0 of the constructor and then 1 to 4 make the five builds
    // of the caption.
    for (int number = 1; number <= 4; ++number)
        flashed->build(number);
    sheet->addRow(QStringLiteral("DebugRefreshInfo flashing after five builds · one build"),
                  {flashed, resting});
    return sheet;
}

// A page behind the dialogs: a title and a few lines, so the barrier shows over something.
QWidget *dialogBackdrop()
{
    auto *page = new ScreenSheet(QStringLiteral("Weekly planning"));
    page->addRow(
        QStringLiteral("Agenda"),
        {new StyledText(QStringLiteral("Status of the release, open questions, next steps"))});
    page->addRow(QStringLiteral("Attendees"), {new StyledText(QStringLiteral("Ann, Bo, Cy"))});
    // Well over the 320 px the custom dialog asks for, so part of the page stays visible beside
    // it.
    page->resize(760, 480);
    return page;
}

} // namespace

class TestScreenSheets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The application's own look: Fusion with the theme's check boxes and body font.
    void initTestCase() { ThemeManager::instance().installApplicationLook(); }

    // Each value is both the key sheets() branches on and the name the pictures are saved under.
    // "controls_page_loading" has no branch of its own and lands in the final else, as a misspelt
    // name would: it would draw the loading page under the wrong name without failing.
    void sheets_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("buttons") << QStringLiteral("controls_buttons");
        QTest::newRow("page loading") << QStringLiteral("controls_page_loading");
        QTest::newRow("dialog parts") << QStringLiteral("controls_dialog_parts");
        QTest::newRow("scroll views") << QStringLiteral("controls_scroll_views");
        QTest::newRow("pills") << QStringLiteral("controls_pills");
        QTest::newRow("developer buttons") << QStringLiteral("controls_dev_buttons");
    }

    void sheets()
    {
        QFETCH(QString, screen);
        // Declared before the sheet and so destroyed after it: the developer sheet is given a
        // pointer to this fixture's settings and must not outlive them.
        ThemeFixture themes;
        themes.setDark(false);
        std::unique_ptr<QWidget> sheet;
        if (screen == QStringLiteral("controls_buttons")) {
            sheet.reset(buttonsSheet());
            // The width is chosen per sheet; the height is asked for after the rows are in, so
            // that it covers them all.
            sheet->resize(860, sheet->sizeHint().height());
        } else if (screen == QStringLiteral("controls_dev_buttons")) {
            // Both are set before the toggle is built. 1.15 is one of the steps the button cycles
            // through, so it shows that number and not the "S" of no override.
            themes.settings().setShowDevFloatingTextButton(true);
            themes.settings().setDevTextScaleFactor(1.15);
            sheet.reset(devButtonsSheet(themes.settings()));
            Provider::provide(sheet.get(), &themes.settings());
            sheet->resize(600, sheet->sizeHint().height());
        } else if (screen == QStringLiteral("controls_pills")) {
            sheet.reset(pillsSheet());
            sheet->resize(860, sheet->sizeHint().height());
        } else if (screen == QStringLiteral("controls_scroll_views")) {
            sheet.reset(scrollViewsSheet());
            sheet->resize(860, sheet->sizeHint().height());
        } else if (screen == QStringLiteral("controls_dialog_parts")) {
            sheet.reset(dialogPartsSheet());
            sheet->resize(700, sheet->sizeHint().height());
        } else {
            auto *page = new ScreenSheet(QStringLiteral("PageLoading"));
            page->addRow(
                QStringLiteral("PageLoading in a 480 × 320 page"),
                {framed(new PageLoading(QStringLiteral("Loading icons")), QSize(480, 320))});
            sheet.reset(page);
            sheet->resize(560, sheet->sizeHint().height());
        }
        // Registered so that the switches of theme below reach the sheet that is already built.
        ThemeManager::instance().addWindow(sheet.get());
        // Light comes first, matching the theme the sheet was built in. A failed check leaves the
        // function, so no dark picture follows a light one that could not be saved.
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QVERIFY(!ScreenCapture::save(*sheet, screen, dark).isEmpty());
        }
    }

    // As in sheets_data(), the value is branch key and picture name at once, and here
    // "controls_dialog_map" is the one that falls to the final else.
    void dialogs_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("custom") << QStringLiteral("controls_dialog_custom");
        QTest::newRow("ask") << QStringLiteral("controls_dialog_ask");
        QTest::newRow("map") << QStringLiteral("controls_dialog_map");
        QTest::newRow("log row") << QStringLiteral("controls_dialog_log_row");
    }

    void dialogs()
    {
        QFETCH(QString, screen);
        ThemeFixture themes;
        themes.setDark(false);
        std::unique_ptr<QWidget> window(dialogBackdrop());
        ThemeManager::instance().addWindow(window.get());
        window->show();
        // The dialogs open over a live window, so it has to be on screen before one is asked for.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // These stay null except in the branch that starts the task, and the checks at the end let
        // a null one pass.
        std::shared_ptr<TaskOutcome<std::optional<QString>>> asked;
        std::shared_ptr<TaskOutcome<void>> mapped;
        QFuture<QVariant> custom;
        if (screen == QStringLiteral("controls_dialog_custom")) {
            auto *text = new StyledText(
                QStringLiteral("Open the discussion of this meeting in the browser, or the "
                               "text-only page for small screens?"));
            text->setWordWrap(true);
            CustomDialog::Options options;
            // Narrower than the question on one line, which is why the text above is allowed to
            // wrap.
            options.width = 320;
            options.actions = {TextButton::text(QStringLiteral("Cancel"), [] {}),
                               button(QStringLiteral("OK"), [] {})};
            custom = DialogHost::open(window.get(), new CustomDialog(text, options));
        } else if (screen == QStringLiteral("controls_dialog_ask")) {
            // Started and not awaited: the question finishes when it is answered or goes away, and
            // nobody answers it here, so waiting would keep the capture from being reached.
            asked = startTask(askDialog({QStringLiteral("Keep"), QStringLiteral("Discard")},
                                        QStringLiteral("Keep the draft of this message?"),
                                        window.get()));
        } else if (screen == QStringLiteral("controls_dialog_log_row")) {
            LogRow row;
            row.id = 1042;
            row.type = QStringLiteral("corvane_send");
            row.ts = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12));
            row.data = Json::object({{"func", "calendar.events.get2"}, {"duration", 412}});
            row.source = LogRowSource::main;
            // The error is itself JSON, so the dialog shows it decoded and indented and not as one
            // quoted string.
            row.error = QStringLiteral("{\"status\": 502, \"text\": \"Bad gateway\"}");
            showLogRowDialog(window.get(), row);
        } else {
            // A number, a long text, a list and a nested object, so that one picture covers the
            // different kinds of value.
            Json map = Json::object();
            map["id"] = 48213;
            map["summary"] = "Weekly planning with a long title that needs room";
            map["start"] = "2026-12-15T09:30:00";
            map["attendees"] = Json::array({"ann", "bo", "cy"});
            map["options"] = Json::object({{"alarm", true}, {"minutesBefore", 10}});
            mapped = startTask(showMap(window.get(), map));
        }
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QVERIFY(!ScreenCapture::save(*window, screen, dark).isEmpty());
        }
        // The window goes while its dialog is still open. The two checks after it make sure that
        // the question and the map view then finish, and do not leave a task waiting for an answer
        // that can no longer come.
        window.reset();
        QTRY_VERIFY(!asked || asked->done);
        QTRY_VERIFY(!mapped || mapped->done);
    }
};

CORVANE_TEST_MAIN(TestScreenSheets)

#include "tst_control_sheets.moc"
