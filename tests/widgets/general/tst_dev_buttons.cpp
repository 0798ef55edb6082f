/*
 * Tests the developer aids: the buttons that cycle theme and text scale, the badge that counts
 * builds, and the dialog that shows a log row. The button tests put the widget into a
 * DevButtonHost, which provides the fixture's preferences, then tap it and compare the preference
 * with what the button shows. The log tests follow a row through logRowDialogJson() to
 * logRowDialogText(): the text is kept short, while "Copy" takes the full JSON. Widgets may
 * refresh after a change has returned, so what they show is mostly polled and not compared at
 * once.
 */
#include "database/log_row.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/test_metatypes.h"
#include "support/theme_fixture.h"
#include "utils/extensions/map_ex.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/log_row_dialog.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/dev/debug_refresh_info.h"
#include "widgets/general/dev/text_scale_toggle.h"
#include "widgets/general/dev/theme_toggle.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "test_registry.h"

namespace {

// A shown host that provides the fixture's preferences to the button inside it.
struct DevButtonHost
{
    // The host gets a pointer to the fixture's settings, so the fixture has to be declared before
    // this object and outlive it.
    explicit DevButtonHost(ThemeFixture &themes) { Provider::provide(&host, &themes.settings()); }
    QWidget host;
};

// The common ground of the log tests: id, type and time. Each case starts from a new one and sets
// just the fields it is about, so nothing carries over from the case before.
LogRow logDialogRow()
{
    LogRow row;
    row.id = 12;
    row.type = QStringLiteral("corvane_send");
    row.ts = QDateTime(QDate(2026, 12, 15), QTime(9, 30));
    return row;
}

// Shows `window` and the dialog of `row` over it; answers the dialog (none when the window did
// not come up).
QWidget *shownLogRowDialog(QWidget &window, const LogRow &row)
{
    window.resize(700, 500);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    showLogRowDialog(&window, row);
    // Used without a null check, which relies on showLogRowDialog() having its dialog up by the
    // time it returns.
    return DialogHost::of(&window)->topDialog();
}

void devButtonTap(QWidget *button)
{
    // A press and a release in the middle of the button, with no wait between, so it counts as a
    // tap and not as a long press.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

class TestDevButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void themeToggleCycles()
    {
        ThemeFixture themes;
        DevButtonHost frame(themes);
        auto *toggle = new ThemeToggle(&frame.host);
        frame.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame.host));
        QCOMPARE(themes.settings().themeMode(), ThemeMode::system);
        QCOMPARE(toggle->shownMode(), ThemeMode::system);
        // Three taps starting from system go once round and end where they began.
        const QList<ThemeMode> expected{ThemeMode::light, ThemeMode::dark, ThemeMode::system};
        for (const ThemeMode mode : expected) {
            devButtonTap(toggle);
            // The preference has changed when the tap returns, but the button may catch up later,
            // hence the polling in the next check.
            QCOMPARE(themes.settings().themeMode(), mode);
            QTRY_COMPARE(toggle->shownMode(), mode);
        }
        QCOMPARE(toggle->size(), QSize(40, 40));
    }

    void textScaleToggleCycles()
    {
        ThemeFixture themes;
        themes.settings().setShowDevFloatingTextButton(true);
        DevButtonHost frame(themes);
        auto *toggle = new TextScaleToggle(&frame.host);
        frame.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame.host));
        // "S" is the label while no override is set; the round ends on it again, with an empty
        // preference and not with 1.0.
        QCOMPARE(toggle->shownLabel(), QStringLiteral("S"));
        const QStringList expected{QStringLiteral("0.85"), QStringLiteral("1.0"),
                                   QStringLiteral("1.15"), QStringLiteral("1.3"),
                                   QStringLiteral("1.5"),  QStringLiteral("S")};
        for (const QString &label : expected) {
            devButtonTap(toggle);
            QTRY_COMPARE(toggle->shownLabel(), label);
        }
        QCOMPARE(themes.settings().devTextScaleFactor(), std::optional<double>());
    }

    void anOverrideOffTheCycleShowsAndClears()
    {
        ThemeFixture themes;
        themes.settings().setShowDevFloatingTextButton(true);
        // 1.2 lies between the steps 1.15 and 1.3. The button shows it as it is, and one tap
        // clears the override instead of moving on to the nearest step.
        themes.settings().setDevTextScaleFactor(1.2);
        DevButtonHost frame(themes);
        auto *toggle = new TextScaleToggle(&frame.host);
        frame.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame.host));
        QCOMPARE(toggle->shownLabel(), QStringLiteral("1.2"));
        devButtonTap(toggle);
        QTRY_COMPARE(toggle->shownLabel(), QStringLiteral("S"));
        // The two ends of the cycle: after the last step comes no override, and after no override
        // the first step.
        QCOMPARE(TextScaleToggle::next(1.5), std::optional<double>());
        QCOMPARE(TextScaleToggle::next(std::nullopt), std::optional<double>(0.85));
    }

    void longPressOpensTheDeveloperOptionsOnce_data()
    {
        QTest::addColumn<bool>("themeButton");
        QTest::newRow("ThemeToggle") << true;
        QTest::newRow("TextScaleToggle") << false;
    }

    void longPressOpensTheDeveloperOptionsOnce()
    {
        QFETCH(bool, themeButton);
        ThemeFixture themes;
        const auto navigator = RecordingNavigator::install();
        DevButtonHost frame(themes);
        // The two types differ, so both sides are cast to give the conditional one common type.
        QWidget *button = themeButton ? static_cast<QWidget *>(new ThemeToggle(&frame.host))
                                      : static_cast<QWidget *>(new TextScaleToggle(&frame.host));
        frame.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame.host));
        const ThemeMode before = themes.settings().themeMode();
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // The button is still held here: the page has to open on the time held and not on the
        // release that follows.
        QTRY_COMPARE(navigator->pushed.size(), 1);
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(navigator->pushed.first().path, QStringLiteral("/settings/dev_tools"));
        // Again while the page is shown: held as long, nothing more is pushed.
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // Longer than a long press needs, so that the press would push a second page if nothing
        // held it back.
        QTest::qWait(InkWell::longPressMs + 100);
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(navigator->pushed.size(), 1);
        // A long press is not a tap.
        QCOMPARE(themes.settings().themeMode(), before);
    }

    void debugRefreshInfoCountsNewNumbers()
    {
        DebugRefreshInfo badge(0, Qt::white);
        // No build() has been called when the count below is already 1, so constructing the badge
        // with 0 is the first build.
        badge.setSeed(7);
        QCOMPARE(badge.count(), 1); // the first build counts: the last number starts at -1
        QVERIFY(badge.isFlashing());
        const QColor first = badge.background();
        // Each part of a flash colour lies from 64 to 191, away from both black and white, so it
        // can be told from the white resting colour.
        for (const int part : {first.red(), first.green(), first.blue()})
            QVERIFY(part >= 64 && part <= 191);
        QCOMPARE(first.alpha(), 255);
        // The same number again is no new build, so the count stays at 1.
        badge.build(0);
        QCOMPARE(badge.count(), 1);
        // The numbers 1, 1 and 2 hold two new ones, which takes the count from 1 to 3.
        badge.build(1);
        badge.build(1);
        badge.build(2);
        QCOMPARE(badge.count(), 3);
        QCOMPARE(badge.text(), QStringLiteral("R:3"));
        QCOMPARE(badge.objectName(), QStringLiteral("debug"));
        // A second after the last flash it rests again, easing back to the resting colour.
        QTRY_VERIFY(!badge.isFlashing());
        // The colour eases back step by step, so this check gets ten seconds, twice the usual
        // time.
        QTRY_COMPARE_WITH_TIMEOUT(badge.background(), QColor(Qt::white), 10000);
        QCOMPARE(badge.count(), 3);
    }

    void flashColoursStayInTheirRange()
    {
        // A fixed seed gives the same 500 colours in every run, so a failure can be repeated.
        QRandomGenerator random(1);
        for (int draw = 0; draw < 500; ++draw) {
            const QColor color = DebugRefreshInfo::flashColor(random);
            for (const int part : {color.red(), color.green(), color.blue()})
                QVERIFY(part >= 64 && part <= 191);
        }
    }

    void logRowErrorIsDecodedWhenJson_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        // The error string is decoded and nested in the row: its own keys stand at four spaces,
        // one level below "error". Text that is not JSON stays a quoted string on one line.
        QTest::newRow("a JSON object")
            << QStringLiteral("{\"code\":404,\"text\":\"missing\"}")
            << QStringLiteral("  \"error\": {\n    \"code\": 404,\n    \"text\": \"missing\"\n  }");
        QTest::newRow("not JSON") << QStringLiteral("socket closed")
                                  << QStringLiteral("  \"error\": \"socket closed\"");
    }

    void logRowErrorIsDecodedWhenJson()
    {
        QFETCH(QString, error);
        QFETCH(QString, shown);
        ThemeFixture themes;
        LogRow row = logDialogRow();
        row.error = error;
        QWidget window;
        QWidget *dialog = shownLogRowDialog(window, row);
        QVERIFY(dialog);
        auto *text = dialog->findChild<StyledText *>();
        QVERIFY(text);
        QVERIFY2(text->text().contains(shown), qPrintable(text->text()));
        QVERIFY(text->text().contains(QStringLiteral("\"type\": \"corvane_send\"")));
        // A click outside closes it.
        QTest::mouseClick(DialogHost::of(&window)->childAt(QPoint(3, 3)), Qt::LeftButton, {},
                          QPoint(3, 3));
        // The dialog may take a moment to go, so the host's list is polled until it is empty.
        QTRY_VERIFY(DialogHost::of(&window)->dialogs().isEmpty());
    }

    // A row of megabytes once took minutes to lay out: the dialog's text stays short, each long
    // value showing its start and its length.
    void logRowDialogBoundsLargeValues_data()
    {
        QTest::addColumn<LogRow>("row");
        QTest::addColumn<QString>("shown");
        const QString longText(100000, u'x');
        // Built from the dialog's own limit, so the expected texts follow if that limit changes.
        const QString start(logRowDialogValueChars, u'x');
        // What a long value turns into: its first characters, an ellipsis and the full length with
        // a thousands separator. The cases below place this text where the long string stood.
        const QString cut = start + QStringLiteral("\u2026 (100,000 characters)");
        LogRow row = logDialogRow();
        row.data = Json({{"note", longText.toStdString()}});
        QTest::newRow("a long value") << row << QStringLiteral("\"note\": \"") + cut + "\"";
        row = logDialogRow();
        // Keys are cut like values; otherwise a single long key could fill the dialog on its own.
        row.data = Json({{longText.toStdString(), 1}});
        QTest::newRow("a long key") << row << QStringLiteral("  \"") + cut + "\": 1";
        row = logDialogRow();
        // The long part sits inside JSON that is stored as a string, so the error must be decoded
        // first and the value within it cut.
        row.error = QString::fromStdString(Json({{"err", longText.toStdString()}}).dump());
        QTest::newRow("a long error of JSON") << row << QStringLiteral("\"err\": \"") + cut;
        row = logDialogRow();
        row.error = longText;
        QTest::newRow("a long error of text") << row << QStringLiteral("\"error\": \"") + cut;
        row = logDialogRow();
        row.unreadable = {{QStringLiteral("data"), longText}};
        QTest::newRow("a damaged row's stored data")
            << row << QStringLiteral("\"unreadable\": {\n    \"data\": \"") + cut;
        row = logDialogRow();
        // No single value is long here, so cutting values does not help: 100,000 short numbers
        // test the limit on the whole text, which ends with a note that the row goes on.
        row.data = Json::array();
        for (int n = 0; n < 100000; ++n)
            row.data.push_back(n);
        QTest::newRow("many short values")
            << row << QStringLiteral("\u2026\n(the row goes on: \"Copy\" takes it whole)");
        row = logDialogRow();
        row.data = Json({{"list", {1, "two", nullptr, true, Json::object(), Json::array()}}});
        row.value = 5;
        row.error = QStringLiteral("{\"code\":7}");
        // Below both limits nothing may be lost, so the expected text is the full encoding that
        // "Copy" uses, with null, true and empty containers in it.
        QTest::newRow("a short row as it is") << row << MapEx::encoded(logRowDialogJson(row));
    }
    void logRowDialogBoundsLargeValues()
    {
        QFETCH(LogRow, row);
        QFETCH(QString, shown);
        // Works on the text alone, without opening a dialog, so it tests the bounds and not the
        // laying out.
        const QString text = logRowDialogText(logRowDialogJson(row));
        // The limit covers the row itself; the 100 leave room for the closing note, which with its
        // ellipsis and line break is 42 characters.
        QVERIFY2(text.size() <= logRowDialogTextChars + 100,
                 qPrintable(QString::number(text.size())));
        // On failure just the start is printed, so that the message stays readable.
        QVERIFY2(text.contains(shown), qPrintable(text.left(3000)));
    }

    // "Copy" puts the whole row on the clipboard, however little of it the dialog shows.
    void logRowDialogCopiesTheWholeRow()
    {
        ThemeFixture themes;
        LogRow row = logDialogRow();
        row.data = Json({{"note", std::string(100000, 'y')}});
        QWidget window;
        QWidget *dialog = shownLogRowDialog(window, row);
        QVERIFY(dialog);
        // First shows that the dialog holds the shortened text, so the full one on the clipboard
        // cannot have been taken from it.
        QCOMPARE(dialog->findChild<StyledText *>()->text(),
                 logRowDialogText(logRowDialogJson(row)));
        auto *copy = dialog->findChild<TextButton *>(QStringLiteral("copyRow"));
        QVERIFY(copy);
        QCOMPARE(copy->accessibleName(), QStringLiteral("Copy"));
        // Emptied first, so that what is found there afterwards was put there by the tap.
        QGuiApplication::clipboard()->clear();
        devButtonTap(copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), MapEx::encoded(logRowDialogJson(row)));
        // Checked apart from the comparison above, which would also hold if both sides had been
        // shortened in the same way.
        QVERIFY(QGuiApplication::clipboard()->text().contains(QString(100000, u'y')));
    }
};

CORVANE_TEST_MAIN(TestDevButtons)

#include "tst_dev_buttons.moc"
