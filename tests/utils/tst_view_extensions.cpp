/*
 * Checks helpers that turn colours into CSS text, move their lightness, measure texts, estimate a
 * view's text scale and scroll an area to its end. The colour tables are filled by a `_data` slot,
 * and the slot of the same name then runs once for each row. The slots build their own inputs and
 * need no order among themselves, but `maxTextSize` keeps sizes between calls, so its key has to
 * be unused when its slot starts.
 */
#include "framework/text_style.h"
#include "utils/extensions/color_ex.h"
#include "utils/extensions/max_text_size.h"
#include "utils/extensions/scroll_controller_ex.h"
#include "widgets/view/media_query.h"
#include "widgets/view/media_query_ex.h"
#include "widgets/view/provider.h"

#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

#include "test_registry.h"

class TestViewExtensions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cssText_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QString>("css");
        QTest::newRow("brand blue") << 0xFF0088BBu << "#0088bb";
        // Channels of 5, 10 and 15 need two digits each: unpadded they would read #5af, which CSS
        // takes for #55aaff.
        QTest::newRow("small channels keep their zero") << 0xFF050A0Fu << "#050a0f";
        QTest::newRow("alpha dropped") << 0x10FFFFFFu << "#ffffff";
    }

    void cssText()
    {
        QFETCH(quint32, color);
        QTEST(ColorEx::cssRGB(QColor::fromRgba(color)), "css");
    }

    void lightnessMoves_data()
    {
        QTest::addColumn<double>("lightness");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("expected");
        QTest::newRow("smart adjust at the middle goes down") << 0.5 << "smart" << 0.4;
        // The step is 0.1 either way. These rows leave open where between 0.05 and 0.5 the
        // direction turns.
        QTest::newRow("smart adjust of a dark one goes up") << 0.05 << "smart" << 0.15;
        QTest::newRow("smart adjust of a light one goes down") << 0.95 << "smart" << 0.85;
        QTest::newRow("lighten") << 0.3 << "lighten" << 0.34;
        // With the step of 0.04 from the row above, 0.98 would reach 1.02 and is held at 1; darken
        // would likewise take 0.05 down to -0.05 and is held at 0.
        QTest::newRow("lighten stops at white") << 0.98 << "lighten" << 1.0;
        QTest::newRow("darken") << 0.5 << "darken" << 0.4;
        QTest::newRow("darken stops at black") << 0.05 << "darken" << 0.0;
    }

    void lightnessMoves()
    {
        QFETCH(double, lightness);
        QFETCH(QString, operation);
        QFETCH(double, expected);
        // A red of the given lightness; hue, saturation and alpha must survive.
        const QColor color = ColorEx::fromHsl({0, 0.8, lightness, 0.5});
        // Any operation other than the two named runs darken, so a misspelt name in a row would
        // test that instead.
        const QColor moved = operation == QLatin1String("smart")     ? ColorEx::smartAdjust(color)
                             : operation == QLatin1String("lighten") ? ColorEx::lighten(color)
                                                                     : ColorEx::darken(color);
        const ColorEx::Hsl form = ColorEx::hsl(moved);
        // Channels are whole numbers of 255ths: the lightness comes back to within one.
        QVERIFY2(std::abs(form.lightness - expected) <= 1.0 / 255,
                 qPrintable(QString::number(form.lightness)));
        QCOMPARE(moved.alpha(), color.alpha());
        // Near black and white the 255ths leave little of the hue and saturation to compare.
        if (lightness > 0.2 && lightness < 0.8 && expected > 0.2 && expected < 0.8) {
            // Red has hue 0 and the check does not wrap round the colour circle, so a hue read
            // back as 359 would fail.
            QVERIFY(std::abs(form.hue) < 1.5);
            QVERIFY(std::abs(form.saturation - 0.8) < 0.02);
        }
    }

    void hslRoundTrips()
    {
        // White and black carry no hue or saturation, and one colour is translucent; all must come
        // back bit for bit.
        for (const QRgb rgba : {0xFF0088BBu, 0xFFFF9944u, 0x80123456u, 0xFFFFFFFFu, 0xFF000000u,
                                0xFF00FF00u, 0xFFFF00FFu}) {
            const QColor color = QColor::fromRgba(rgba);
            QCOMPARE(ColorEx::fromHsl(ColorEx::hsl(color)).rgba(), rgba);
        }
        QCOMPARE(ColorEx::lighten(Qt::white).rgba(), 0xFFFFFFFFu);
        QCOMPARE(ColorEx::hsl(QColor::fromRgba(0xFF0000FF)).hue, 240.0);
    }

    void maxTextSizeMeasuresOncePerKeyStyleAndScale()
    {
        TextStyle style;
        style.fontSize = 20;
        style.fontFamily = QStringLiteral("Noto Sans");
        const QStringList texts{QStringLiteral("May"), QStringLiteral("September")};
        const QSizeF size = maxTextSize(QStringLiteral("month"), texts, style);
        const QFontMetricsF metrics(style.font());
        QCOMPARE(size.width(), metrics.horizontalAdvance(QStringLiteral("September")));
        QCOMPARE(size.height(), metrics.height());

        // The same key, style and scale answer the kept size, whatever the texts.
        QCOMPARE(maxTextSize(QStringLiteral("month"), {QStringLiteral("x")}, style), size);
        // Another scale measures again.
        const QSizeF larger = maxTextSize(QStringLiteral("month"), texts, style, 1.5);
        // Asking for 1.3 instead of 1.5 leaves room for text widths that do not grow exactly with
        // the font.
        QVERIFY(larger.width() > size.width() * 1.3);
        // Another key measures its own texts.
        QCOMPARE(maxTextSize(QStringLiteral("none"), {}, style), QSizeF(0, 0));
    }

    void estimatedTextScale()
    {
        QWidget window;
        auto *view = new QWidget(&window);
        MediaQuery media;
        // The child view is given nothing itself, so its factor has to come from the window above
        // it.
        Provider::provide(&window, &media);
        QCOMPARE(MediaQueryEx::estTextScaleFactor(view), 1.0);
        media.setTextScaleFactor(1.25);
        QCOMPARE(MediaQueryEx::estTextScaleFactor(view), 1.25);
    }

    void scrollToBottom()
    {
        ScrollControllerEx::scrollToBottom(nullptr);

        QScrollArea area;
        auto *content = new QWidget;
        content->setFixedSize(100, 1000);
        area.setWidget(content);
        area.resize(120, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // With a maximum of 0 the last comparison would hold without any scrolling.
        QVERIFY(area.verticalScrollBar()->maximum() > 0);
        ScrollControllerEx::scrollToBottom(&area);
        QCOMPARE(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    }
};

CORVANE_TEST_MAIN(TestViewExtensions)
#include "tst_view_extensions.moc"
