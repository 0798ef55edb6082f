#include "support/theme_fixture.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_field.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/view/input_hint.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

// The outlined field of the sign-in forms: its label is the hint while the field is empty and
// unfocused, and stays on the border once text is typed, also after the focus has left. The
// other fields' hints share its size.
class TestFloatingLabelField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labelStaysOnceTextIsTyped_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void labelStaysOnceTextIsTyped()
    {
        QFETCH(bool, dark);
        ThemeFixture themes;
        themes.setDark(dark);
        const ThemeData &theme = CorvaneTheme::forMode(dark);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new FloatingLabelField(QStringLiteral("Email"));
        auto *other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(320, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QTRY_COMPARE(field->labelLift(), 0.0);

        // Resting: the hint, at the theme's hint size; the field is named by its label.
        QCOMPARE(field->edit()->accessibleName(), QStringLiteral("Email"));
        QVERIFY(field->edit()->placeholderText().isEmpty());
        QVERIFY(!field->labelFloats());
        QCOMPARE(field->labelLift(), 0.0);
        QCOMPARE(field->labelFontSize(), 17.0);
        // The text and its cursor are in the theme's cursor colour.
        QVERIFY(field->edit()->styleSheet().contains(
            theme.color(ColorRole::cursor).name(QColor::HexArgb)));

        // Focus lifts the label onto the border; typed text keeps it there after the focus
        // has gone.
        field->edit()->setFocus();
        QTRY_VERIFY(field->edit()->hasFocus());
        QTRY_COMPARE(field->labelLift(), 1.0);
        QCOMPARE(field->labelFontSize(), FloatingLabelField::floatingFontSize);
        QTest::keyClicks(field->edit(), QStringLiteral("ann@example.com"));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QTest::qWait(FloatingLabelField::liftMs + 50);
        QVERIFY(field->labelFloats());
        QCOMPARE(field->labelLift(), 1.0);

        // Emptied and left: the label is the hint again.
        field->edit()->clear();
        QTRY_COMPARE(field->labelLift(), 0.0);
        QCOMPARE(field->labelFontSize(), 17.0);
    }

    // The plain fields of dialogs draw their hint at the theme's hint size too, and only while
    // they are empty; Qt's own placeholder (in the field's font) is not used.
    void dialogFieldsHintAtTheHintSize()
    {
        ThemeFixture themes;
        QWidget window;
        auto *field = new QLineEdit(&window);
        decorateDialogField(field, false, QStringLiteral("Email address"));
        window.resize(300, 60);
        field->resize(280, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        InputHint *hint = InputHint::of(field);
        QVERIFY(hint);
        QVERIFY(field->placeholderText().isEmpty());
        QCOMPARE(hint->text(), QStringLiteral("Email address"));
        QCOMPARE(hint->fontSize(), 17.0);
        QVERIFY(hint->isVisible());
        // Decorated again (each check of the form): the same hint stays.
        decorateDialogField(field, true, QStringLiteral("Email address"));
        QCOMPARE(InputHint::of(field), hint);
        QTest::keyClicks(field, QStringLiteral("bo"));
        QVERIFY(!hint->isVisible());
        field->clear();
        QVERIFY(hint->isVisible());
    }

    // A change of theme reaches the text colour, which the edit keeps in its style sheet.
    void followsTheTheme()
    {
        ThemeFixture themes;
        QWidget window;
        auto *field = new FloatingLabelField(QStringLiteral("Password"), &window);
        CorvaneTheme::showIn(&window, &CorvaneTheme::light());
        const QString light = CorvaneTheme::light().color(ColorRole::cursor).name(QColor::HexArgb);
        const QString dark = CorvaneTheme::dark().color(ColorRole::cursor).name(QColor::HexArgb);
        QVERIFY(light != dark);
        QTRY_VERIFY(field->edit()->styleSheet().contains(light));
        CorvaneTheme::showIn(&window, &CorvaneTheme::dark());
        QTRY_VERIFY(field->edit()->styleSheet().contains(dark));
    }
};

CORVANE_TEST_MAIN(TestFloatingLabelField)
#include "tst_floating_label_field.moc"
