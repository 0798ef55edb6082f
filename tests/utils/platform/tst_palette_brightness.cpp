/*
 * Checks that PaletteBrightness tells light from dark by the application's palette and signals
 * only when that answer flips. One object sees a light palette, then a dark one, then a change to
 * the button colour alone.
 */
#include "utils/platform/palette_brightness.h"

#include "test_registry.h"
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class TestPaletteBrightness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void followsThePlatformPalette()
    {
        QPalette light;
        light.setColor(QPalette::Window, Qt::white);
        light.setColor(QPalette::WindowText, Qt::black);
        QApplication::setPalette(light);

        PaletteBrightness brightness;
        QVERIFY(!brightness.isDark());
        QSignalSpy flipped(&brightness, &PlatformBrightness::brightnessChanged);

        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        // Polls while events run, since the signal need not have come by the time setPalette()
        // returns.
        QTRY_COMPARE(flipped.count(), 1);
        QVERIFY(brightness.isDark());

        // A palette change that keeps the brightness says nothing.
        dark.setColor(QPalette::Button, Qt::darkGray);
        QApplication::setPalette(dark);
        // Gives an unwanted signal time to arrive before the count is compared.
        QTest::qWait(20);
        QCOMPARE(flipped.count(), 1);
    }
};

CORVANE_TEST_MAIN(TestPaletteBrightness)
#include "tst_palette_brightness.moc"
