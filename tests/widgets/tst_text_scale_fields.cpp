#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/project.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/time_view/time_day_tile.h"
#include "widgets/calendar/time_view/time_view.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/events/persona_picker.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// The height of a line of the text `field` shows when the text scale is `textScale`: the line
// of the font a field or a button types and draws in, the height a row's label asks for.
double scaledFieldLine(const QString &field, double textScale)
{
    ThemeFixture themes;
    Provider::provideRoot(&themes.settings());
    QWidget window;
    MediaQuery media;
    media.setTextScaleFactor(textScale);
    Provider::provide(&window, &media);
    auto *column = new QVBoxLayout(&window);
    window.resize(700, 500);
    const auto fontLine = [](const QWidget *view) { return QFontMetricsF(view->font()).height(); };
    if (field.startsWith(QLatin1String("project picker"))) {
        auto *picker = new ProjectPicker(nullptr);
        column->addWidget(picker);
        picker->setRecent({Project::shared(Json(861), Json{{"pname", "Harbour renovation"}})});
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return -1;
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
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return -1;
        if (field.endsWith(QLatin1String("ok")))
            return fontLine(grid->okButton());
        const QList<QWidget *> pages = grid->pager()->pageWidgets();
        return pages.isEmpty() ? -1 : fontLine(pages.first());
    }
    auto *picker = new PersonaPicker(nullptr, {});
    column->addWidget(picker);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return -1;
    picker->filterField()->setText(QStringLiteral("Bo"));
    return fontLine(picker->filterField());
}

} // namespace

// What a person types in the pickers and reads in their rows and on the time grid is drawn at
// the text scale in force, as the hints beside it are: half as tall again at 1.5 as at 1.
class TestTextScaleFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void followsTheTextScale_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *field : {"project picker's search", "project picker's row",
                                  "time grid's ok", "time grid's day", "person picker's filter"})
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
