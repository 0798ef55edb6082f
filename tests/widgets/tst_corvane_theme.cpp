#include "framework/text_theme.h"
#include "support/theme_fixture.h"
#include "utils/extensions/theme_data_ex.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_style.h"
#include "widgets/corvane_text_styles.h"
#include "widgets/corvane_theme.h"
#include "widgets/decorations.h"

#include <QFontInfo>
#include <QTest>

#include "test_registry.h"

class TestCorvaneTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void namedColours_data()
    {
        QTest::addColumn<QColor>("actual");
        QTest::addColumn<quint32>("expected");
        const auto row = [](const char *name, const QColor &actual, quint32 expected) {
            QTest::newRow(name) << actual << expected;
        };
        const ThemeData &light = CorvaneTheme::light();
        row("light primary", light.primaryColor, 0xFFFFFFFF);
        row("light canvas", light.canvasColor, 0xFFFFFFFF);
        row("light top bar", light.appBarBackground, 0xFFFFFFFF);
        row("light top bar text", light.appBarForeground, 0xFF000000);
        row("light divider", light.dividerColor, 0xFF9E9E9E);
        row("light button", light.buttonColor, 0xFF2196F3);
        row("light raised button", light.raisedButtonBackground.value_or(QColor()), 0xFF2196F3);
        row("light text button", light.textButtonForeground, 0xFF2196F3);
        row("light cursor", light.cursorColor, 0xFF000000);
        row("light selection", light.selectionColor, 0x8003A9F4);
        row("light selection handles", light.selectionHandleColor, 0xBF2196F3);
        const ThemeData &dark = CorvaneTheme::dark();
        row("dark primary", dark.primaryColor, 0xFFFFFFFF);
        row("dark canvas", dark.canvasColor, 0xFF222222);
        row("dark top bar", dark.appBarBackground, 0xFF444444);
        row("dark top bar text", dark.appBarForeground, 0xFFFFFFFF);
        row("dark divider", dark.dividerColor, 0xFF616161);
        row("dark disabled", dark.disabledColor, 0xFF616161);
        row("dark button", dark.buttonColor, 0xFF2196F3);
        row("dark text button", dark.textButtonForeground, 0xFF2196F3);
        row("dark cursor", dark.cursorColor, 0xFFFFFFFF);
        row("dark selection", dark.selectionColor, 0xFF03A9F4);
        row("dark selection handles", dark.selectionHandleColor, 0xFF2196F3);
        row("service button", QColor::fromRgba(CorvaneColors::serviceButton), 0xFFEEEEEE);
        row("service button dark", QColor::fromRgba(CorvaneColors::serviceButtonDark), 0xFFDDDDDD);
        row("progress", QColor::fromRgba(CorvaneColors::progressColor), 0xFF0088BB);
        row("general icon", QColor::fromRgba(CorvaneGeneralColors::icon), 0xFF00B0DC);
        row("spinner light", CorvaneColors::spinnerColor(false), 0xFF000000);
        row("spinner dark", CorvaneColors::spinnerColor(true), 0xFFFFFFFF);
        row("standard border", cStandardBorder().color, 0xFF0088BB);
        row("standard border dark", cStandardBorderDark().color, 0xFF0088BB);
        row("menu shadow", cMenuBoxShadow().value(0).color, 0x80BBBBBB);
        row("menu shadow dark", cMenuBoxShadowDark().value(0).color, 0x33000000);
    }

    void namedColours()
    {
        QFETCH(QColor, actual);
        QFETCH(quint32, expected);
        QCOMPARE(actual.rgba(), QRgb(expected));
    }

    void themeSettings()
    {
        for (const ThemeData *theme : {&CorvaneTheme::light(), &CorvaneTheme::dark()}) {
            QCOMPARE(theme->tooltipWaitMs, 2000);
            QCOMPARE(theme->inputHintFontSize, 17.0);
        }
        QVERIFY(!ThemeDataEx::isDark(CorvaneTheme::light()));
        QVERIFY(ThemeDataEx::isDark(CorvaneTheme::dark()));
        // The dark theme's raised buttons keep the toolkit's look.
        QVERIFY(!CorvaneTheme::dark().raisedButtonBackground);
        // Built once: every read answers the same theme.
        QCOMPARE(&CorvaneTheme::light(), &CorvaneTheme::light());
        QCOMPARE(&CorvaneTheme::dark(), &CorvaneTheme::dark());
        QCOMPARE(&CorvaneTheme::forMode(true), &CorvaneTheme::dark());
        // The palette of Qt's own widgets follows the theme.
        QCOMPARE(CorvaneTheme::dark().palette().color(QPalette::Window).rgba(), 0xFF222222u);
        QCOMPARE(CorvaneTheme::light().palette().color(QPalette::Highlight).rgba(), 0x8003A9F4u);
    }

    void figmaColorTruncatesTheOpacity_data()
    {
        QTest::addColumn<qint64>("rgb");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("black at 50 %") << qint64(0) << 50.0 << 0x7F000000u;
        QTest::newRow("brand blue at 70 %") << qint64(0x0088BB) << 70.0 << 0xB20088BBu;
        QTest::newRow("white at 100 %") << qint64(0xFFFFFF) << 100.0 << 0xFFFFFFFFu;
        QTest::newRow("bits above 24 ignored") << qint64(0x12345678) << 100.0 << 0xFF345678u;
        QTest::newRow("transparent") << qint64(0xABCDEF) << 0.0 << 0x00ABCDEFu;
        QTest::newRow("fraction dropped") << qint64(0xABCDEF) << 33.3 << 0x54ABCDEFu;
    }

    void figmaColorTruncatesTheOpacity()
    {
        QFETCH(qint64, rgb);
        QFETCH(double, opacity);
        QFETCH(quint32, expected);
        QCOMPARE(figmaColor(rgb, opacity).rgba(), QRgb(expected));
    }

    void decorations()
    {
        // The standard border does not change with the mode.
        QCOMPARE(cStandardBorder(), cStandardBorderDark());
        QCOMPARE(cStandardBorder().width, 3.0);
        for (const BoxDecoration *box :
             {&cStandardBoxDecoration(), &cStandardBoxDecorationDark()}) {
            QCOMPARE(box->borderRadius, 16.0);
            QVERIFY(!box->color);
            QVERIFY(box->boxShadow.isEmpty());
            QCOMPARE(box->border, std::optional(cStandardBorder()));
        }
        for (const QList<BoxShadow> *shadow : {&cMenuBoxShadow(), &cMenuBoxShadowDark()}) {
            QCOMPARE(shadow->size(), 1);
            QCOMPARE(shadow->first().offset, QPointF(0.5, 2));
            QCOMPARE(shadow->first().blurRadius, 5.0);
            QCOMPARE(shadow->first().spreadRadius, 0.0);
        }
        QCOMPARE(cDialogShape().radius, 20.0);
        QVERIFY(!cDialogShape().side);
        // Made once.
        QCOMPARE(&cMenuBoxShadow(), &cMenuBoxShadow());
    }

    void textStylesComeFromTheOneTableInNotoSans()
    {
        // Reading dark, then light, leaves the light theme's family: the same one.
        CorvaneTheme::dark();
        CorvaneTheme::light();
        QCOMPARE(CorvaneTheme::fontFamily(), std::optional(QStringLiteral("Noto Sans")));

        const auto &table = CorvaneTextStyles::table();
        QCOMPARE(table.size(), TextTheme::roleCount);
        for (qsizetype i = 0; i < table.size(); ++i)
            QCOMPARE(table[i].role, enumTable<TextRole>().all().at(i));
        for (const auto &row : table) {
            const QString role = enumName(row.role);
            for (const ThemeData *theme : {&CorvaneTheme::light(), &CorvaneTheme::dark()}) {
                for (const TextTheme *texts : {&theme->textTheme, &theme->primaryTextTheme}) {
                    const TextStyle &style = texts->style(row.role);
                    QVERIFY2(style.fontSize == row.fontSize, qPrintable(role));
                    QVERIFY2(style.fontWeight == row.fontWeight, qPrintable(role));
                    QVERIFY2(style.fontFamily == QStringLiteral("Noto Sans"), qPrintable(role));
                }
            }
            // Dark text on the light ground, light text on the dark one.
            QVERIFY(CorvaneTheme::light().textTheme.style(row.role).color->lightness() < 100);
            QVERIFY(CorvaneTheme::dark().textTheme.style(row.role).color->lightness() > 150);
            // The primary colour is white in both themes: text on it is dark.
            QVERIFY(CorvaneTheme::dark().primaryTextTheme.style(row.role).color->lightness() < 100);
        }
        // The family is installed: text is drawn in it, not in a stand-in.
        QCOMPARE(QFontInfo(CorvaneTheme::light().textTheme.bodyMedium().font()).family(),
                 QStringLiteral("Noto Sans"));
        QCOMPARE(CorvaneTheme::light().font().families().value(0), QStringLiteral("Noto Sans"));
    }

    void tooltipsWaitTwoSeconds()
    {
        CorvaneStyle style;
        QCOMPARE(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 2000);
    }

    void spinnerColourFollowsTheModeAtTheMomentOfReading()
    {
        ThemeFixture themes;
        QCOMPARE(CorvaneColors::spinnerColor(), QColor(Qt::black));
        // The mode follows the system: the platform's brightness is read each time.
        themes.brightness().setDark(true);
        QCOMPARE(CorvaneColors::spinnerColor(), QColor(Qt::white));
        themes.brightness().setDark(false);
        QCOMPARE(CorvaneColors::spinnerColor(), QColor(Qt::black));
        themes.setDark(true);
        QCOMPARE(CorvaneColors::spinnerColor(), QColor(Qt::white));
    }
};

CORVANE_TEST_MAIN(TestCorvaneTheme)
#include "tst_corvane_theme.moc"
