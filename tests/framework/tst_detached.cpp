/*
 * Checks that a coroutine handed to detached() keeps running after the calling statement is over,
 * and that an exception ending it reaches the log under the given name, or a callback passed in
 * place of that name. Both helper tasks first suspend on a 1 ms timer, so their outcome arrives
 * from the event loop, which the QTRY macros keep turning.
 */
#include "framework/detached.h"

#include "test_registry.h"
#include <QCoroTimer>
#include <QTest>

#include <stdexcept>

namespace {

QCoro::Task<int> failsLater(const char *message)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error(message);
}

QCoro::Task<> endsLater(bool *ended)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    *ended = true;
}

} // namespace

class TestDetached : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The sink installed by the logging test captures a local list by reference, so it must not
    // stay installed once that test has returned.
    void cleanup() { Log::setErrorSink({}); }

    void aTaskRunsOnWithoutItsCaller()
    {
        bool ended = false;
        detached(endsLater(&ended), QStringLiteral("Ending"));
        QVERIFY(!ended);
        QTRY_VERIFY(ended);
    }

    void aFailureIsLoggedUnderItsName()
    {
        QStringList errors;
        Log::setErrorSink([&errors](const QString &error, const QString &) { errors << error; });
        detached(failsLater("refused"), QStringLiteral("Saving"));
        QTRY_COMPARE(errors, QStringList{QStringLiteral("Saving: refused")});
    }

    void aFailureCanGoToAReportOfItsOwn()
    {
        QString reported;
        detached(failsLater("gone"),
                 [&reported](std::exception_ptr error) { reported = Log::describe(error); });
        QTRY_COMPARE(reported, QStringLiteral("gone"));
        // A report that fails itself stays inside.
        bool asked = false;
        detached(failsLater("again"), [&asked](std::exception_ptr) {
            asked = true;
            throw std::logic_error("report failed");
        });
        QTRY_VERIFY(asked);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestDetached)
#include "tst_detached.moc"
