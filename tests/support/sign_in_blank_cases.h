#pragma once

#include <QString>
#include <QTest>

// The blank-field cases of the two sign-in forms (the sign-in page and the profile page): what
// is typed and which field is refused, the e-mail address first. Each form maps the refused
// field to its own text.
enum class SignInRefusal { none, email, password };

inline void addSignInBlankRows()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<SignInRefusal>("refusal");
    QTest::newRow("both empty") << QString() << QString() << SignInRefusal::email;
    QTest::newRow("email blanks") << QStringLiteral("   ") << QStringLiteral("pw")
                                  << SignInRefusal::email;
    QTest::newRow("email tab") << QStringLiteral("\t") << QString() << SignInRefusal::email;
    QTest::newRow("password empty")
        << QStringLiteral("a@b.c") << QString() << SignInRefusal::password;
    QTest::newRow("password blanks")
        << QStringLiteral("a@b.c") << QStringLiteral("  ") << SignInRefusal::password;
    QTest::newRow("blanks around")
        << QStringLiteral("  a@b.c ") << QStringLiteral(" pw ") << SignInRefusal::none;
}

Q_DECLARE_METATYPE(SignInRefusal)
