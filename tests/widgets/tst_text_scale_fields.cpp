#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/project.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/time_view/time_day_tile.h"
#include "widgets/calendar/time_view/time_view.h"
#include "widgets/dialogs/duration_dialog.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/events/persona_picker.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/simple_date.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// The height of a line of the text `field` shows when the text scale of the page is
// `textScale`: the line of the font a field or a button types and draws in, the height a row's
// label asks for. The pickers open as dialogs over the page, as they do in the client.
double scaledFieldLine(const QString &field, double textScale)
{
    ThemeFixture themes;
    Provider::provideRoot(&themes.settings());
    QWidget window;
    // The page's own scale, as the page frame provides it: the window's root keeps 1.
    auto *page = new QWidget(&window);
    MediaQuery media;
    media.setTextScaleFactor(textScale);
    Provider::provide(page, &media);
    auto *column = new QVBoxLayout(page);
    window.resize(700, 500);
    page->resize(700, 500);
    const auto fontLine = [](const QWidget *view) { return QFontMetricsF(view->font()).height(); };
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return -1;
    if (field.startsWith(QLatin1String("project picker"))) {
        auto picked = startTask(showProjectPicker(page, nullptr));
        ProjectPicker *picker = nullptr;
        if (!QTest::qWaitFor([&] { return (picker = window.findChild<ProjectPicker *>()); }))
            return -1;
        picker->setRecent({Project::shared(Json(861), Json{{"pname", "Harbour renovation"}})});
        QTest::qWait(20);
        if (field.endsWith(QLatin1String("search"))) {
            picker->searchField()->setText(QStringLiteral("Harbour"));
            return fontLine(picker->searchField());
        }
        const QList<QWidget *> rows = picker->rows();
        const auto *label = rows.isEmpty() ? nullptr : rows.first()->findChild<OverflowText *>();
        return label ? label->sizeHint().height() : -1;
    }
    if (field.startsWith(QLatin1String("time grid"))) {
        auto *grid = new TimeView;
        column->addWidget(grid);
        grid->show();
        QTest::qWait(20);
        if (field.endsWith(QLatin1String("ok")))
            return fontLine(grid->okButton());
        const QList<QWidget *> pages = grid->pager()->pageWidgets();
        return pages.isEmpty() ? -1 : fontLine(pages.first());
    }
    if (field.startsWith(QLatin1String("duration dialog"))) {
        // A new meeting, which needs a signed-in client (and sends nothing while it is new).
        CalendarRig calendar;
        CalendarEventCreateOptions options;
        options.endTime = CalendarRig::at(10, 10);
        auto event = CalendarEvent::create(QStringLiteral("meeting"), false, CalendarRig::at(10, 9),
                                           options);
        DurationDialog::show(page, event, DurationDialog::meetingDurations());
        DurationDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = window.findChild<DurationDialog *>()); }))
            return -1;
        QTest::qWait(20);
        const auto *date = dialog->startDateView()->findChild<StyledText *>();
        return date ? fontLine(date) : -1;
    }
    auto picked = startTask(showPersonaPicker({}, page, nullptr));
    PersonaPicker *picker = nullptr;
    if (!QTest::qWaitFor([&] { return (picker = window.findChild<PersonaPicker *>()); }))
        return -1;
    QTest::qWait(20);
    picker->filterField()->setText(QStringLiteral("Bo"));
    return fontLine(picker->filterField());
}

} // namespace

// What a person types in the pickers and reads in their rows, in the duration dialog and on the
// time grid is drawn at the text scale of the page, as the hints beside it are: half as tall
// again at 1.5 as at 1.
class TestTextScaleFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void followsTheTextScale_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *field :
             {"project picker's search", "project picker's row", "time grid's ok",
              "time grid's day", "person picker's filter", "duration dialog's date"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }
    void followsTheTextScale()
    {
        QFETCH(QString, field);
        const double plain = scaledFieldLine(field, 1);
        const double large = scaledFieldLine(field, 1.5);
        QVERIFY2(plain > 0 && large > 0, "the field is missing");
        QVERIFY2(qAbs(large / plain - 1.5) < 0.1,
                 qPrintable(
                     QStringLiteral("a line %1 px high at 1, %2 px at 1.5").arg(plain).arg(large)));
    }
};

CORVANE_TEST_MAIN(TestTextScaleFields)
#include "tst_text_scale_fields.moc"
