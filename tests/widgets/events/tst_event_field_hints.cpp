#include "support/ink_rows.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "widgets/events/event_text_field.h"
#include "widgets/events/persona_picker.h"
#include "widgets/general/text/input_decoration_ex.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

// The hints of the event pages' fields and of the person picker's filter are drawn at the
// theme's hint size times the text scale, as every input's hint, and whole: the field is as
// high as its hint.
class TestEventFieldHints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void hintsAtTheHintSize_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("textScale");
        for (const double scale : {1.0, 1.5}) {
            const QByteArray at = " at " + QByteArray::number(scale);
            QTest::newRow("memo" + at) << QStringLiteral("memo") << scale;
            QTest::newRow("meeting summary" + at) << QStringLiteral("summary") << scale;
            QTest::newRow("person picker's filter" + at) << QStringLiteral("filter") << scale;
        }
    }

    void hintsAtTheHintSize()
    {
        QFETCH(QString, field);
        QFETCH(double, textScale);
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(textScale);
        Provider::provide(&window, &media);
        auto *column = new QVBoxLayout(&window);
        QWidget *input = nullptr;
        QString hintText;
        if (field == QLatin1String("filter")) {
            auto *picker = new PersonaPicker(nullptr, {});
            column->addWidget(picker);
            input = picker->filterField();
            hintText = QStringLiteral("Filter");
        } else {
            // As the memo and meeting pages make them: the memo's field multi-line and
            // dressed with the memo decoration, the summary's on one line.
            auto *text = new EventTextField(QString(), field == QLatin1String("memo"), {});
            if (field == QLatin1String("memo")) {
                InputDecorationEx::hintNoBorder().applyTo(text);
                hintText = QStringLiteral("Your memo here");
            } else {
                text->setHint(QStringLiteral("Meeting summary"));
                hintText = QStringLiteral("Meeting summary");
            }
            column->addWidget(text);
            column->addStretch(1);
            input = text;
        }
        // No text cursor beside the hint: only the hint's ink is measured.
        input->setFocusPolicy(Qt::NoFocus);
        window.resize(420, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        InputHint *hint = InputHint::of(input);
        QVERIFY(hint);
        QCOMPARE(hint->text(), hintText);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->fontSize(), 17.0 * textScale);
        if (auto *line = qobject_cast<QLineEdit *>(input))
            QVERIFY(line->placeholderText().isEmpty());
        else
            QVERIFY(static_cast<EventTextField *>(input)->placeholderText().isEmpty());

        // Drawn at that size (capitals stand about 0.7 of it high), and whole: its ink ends
        // above the field's lower edge.
        const QImage drawn = hint->grab().toImage();
        const auto [top, bottom] = inkRows(drawn);
        QVERIFY2(top >= 0, "the hint drew nothing");
        const int ink = bottom - top + 1;
        QVERIFY2(ink > 0.65 * hint->fontSize(),
                 qPrintable(QStringLiteral("ink %1 px at size %2").arg(ink).arg(hint->fontSize())));
        QVERIFY2(
            bottom < drawn.height() - 1,
            qPrintable(QStringLiteral("ink down to %1 of %2").arg(bottom).arg(drawn.height())));
        QVERIFY(input->height() >= int(hint->lineHeight()));
    }
};

CORVANE_TEST_MAIN(TestEventFieldHints)
#include "tst_event_field_hints.moc"
