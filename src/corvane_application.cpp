/*
 * Runs each event dispatch under a catch-all and passes what it catches, with a text naming the
 * event and its receiver, to the handler held by UncaughtErrors. Qt calls notify, which wraps the
 * base class's dispatch in dispatchGuarded. The handler is shared state outside the object, so it
 * can be set without an instance.
 */
#include "corvane_application.h"

#include "framework/log.h"
#include "framework/uncaught_errors.h"

#include <QEvent>
#include <QMetaEnum>

namespace {

QString dispatchPlace(QObject *receiver, QEvent *event)
{
    // An event number without an enumerator has no key, which gives an empty text here and "?" in
    // the result.
    const QString type =
        event ? QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()))
              : QString();
    const QString target =
        receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("?");
    return QStringLiteral("the dispatch of the event %1 to %2")
        .arg(type.isEmpty() ? QStringLiteral("?") : type, target);
}

void reportCaught(std::exception_ptr error, QObject *receiver, QEvent *event)
{
    UncaughtErrors::report(error, dispatchPlace(receiver, event));
}

} // namespace

CorvaneApplication::CorvaneApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool CorvaneApplication::notify(QObject *receiver, QEvent *event)
{
    return dispatchGuarded([&] { return QApplication::notify(receiver, event); }, receiver, event);
}

bool CorvaneApplication::dispatchGuarded(const std::function<bool()> &dispatch, QObject *receiver,
                                         QEvent *event)
{
    try {
        return dispatch();
    } catch (...) {
        // The exception can only be fetched while this catch block is running.
        reportCaught(std::current_exception(), receiver, event);
        // The caller sees the event as not handled.
        return false;
    }
}

void CorvaneApplication::installErrorHandlers()
{
    setErrorHandler([](const QString &error, const QString &where) {
        Log::error(error, QStringLiteral("caught at ") + where);
    });
}

void CorvaneApplication::setErrorHandler(ErrorHandler handler)
{
    UncaughtErrors::setHandler(std::move(handler));
}
