#include "utils/extensions/log.h"

#include <QTest>

#include <stdexcept>
#include "test_registry.h"

class TestLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        Log::error(std::exception_ptr());
        QCOMPARE(errors, (QStringList{"boom", "no stack", "thrown", "caught", "unknown error"}));
        QCOMPARE(stacks, (QStringList{"at main", QString(), QString(), "s", QString()}));
    }

    // A sink that fails must not turn the error report into a new failure for the caller.
    void failingSinkIsContained()
    {
        Log::setErrorSink([](const QString &, const QString &) { throw std::runtime_error("x"); });
        Log::error(QStringLiteral("boom"));
        Log::setErrorSink({});
        Log::error(QStringLiteral("console fallback"));
        Log::note(QStringLiteral("a note"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
