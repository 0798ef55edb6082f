/*
 * Checks that text, exceptions and exception pointers given to Log::error reach the installed sink
 * as a message and a stack, and that a throwing sink does not disturb the caller. The sink is
 * state shared by the tests, so it is cleared after each one.
 */
#include "framework/log.h"

#include <QTest>

#include "test_registry.h"
#include <stdexcept>

class TestLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function. The sinks capture locals by reference, which are
    // gone by then.
    void cleanup() { Log::setErrorSink({}); }

    void errorsReachTheSink()
    {
        QStringList errors;
        QStringList stacks;
        Log::setErrorSink([&](const QString &error, const QString &stack) {
            errors << error;
            stacks << stack;
        });
        Log::error(QStringLiteral("boom"), QStringLiteral("at main"));
        Log::error(QStringLiteral("no stack"));
        Log::error(std::runtime_error("thrown"));
        Log::error(std::make_exception_ptr(std::logic_error("caught")), QStringLiteral("s"));
        // A null pointer holds no exception to take a message from, hence the fixed text expected
        // below.
        Log::error(std::exception_ptr());
        QCOMPARE(errors, (QStringList{"boom", "no stack", "thrown", "caught", "unknown error"}));
        QCOMPARE(stacks, (QStringList{"at main", QString(), QString(), "s", QString()}));
    }

    // A sink that fails must not turn the error report into a new failure for the caller.
    void failingSinkIsContained()
    {
        int calls = 0;
        Log::setErrorSink([&calls](const QString &, const QString &) {
            ++calls;
            throw std::runtime_error("x");
        });
        QVERIFY_THROWS_NO_EXCEPTION(Log::error(QStringLiteral("boom")));
        QCOMPARE(calls, 1);
        Log::setErrorSink({});
        QVERIFY_THROWS_NO_EXCEPTION(Log::error(QStringLiteral("console fallback")));
        QVERIFY_THROWS_NO_EXCEPTION(Log::note(QStringLiteral("a note")));
        QCOMPARE(calls, 1);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
