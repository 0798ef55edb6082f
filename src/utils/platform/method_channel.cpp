/*
 * Routes calls by channel name through one process-wide table of handlers, so channel objects with
 * the same name reach the same handler.
 */
#include "utils/platform/method_channel.h"

#include "utils/platform/platform_error.h"

#include <QHash>

namespace {

QHash<QString, MethodChannel::Handler> &channelHandlers()
{
    static QHash<QString, MethodChannel::Handler> handlers;
    return handlers;
}

} // namespace

MethodChannel::MethodChannel(QString name) : m_name(std::move(name)) {}

QCoro::Task<Json> MethodChannel::invokeMethod(QString method, Json arguments) const
{
    // Copied before anything runs: a handler replaced during the call does not end this one.
    const Handler handler = channelHandlers().value(m_name);
    // Thrown inside the coroutine, so the caller meets the error on awaiting the task.
    if (!handler)
        throw PlatformError(QStringLiteral("No implementation found for method %1 on channel %2")
                                .arg(method, m_name)
                                .toStdString());
    co_return handler(method, arguments);
}

void MethodChannel::setHandler(const QString &name, Handler handler)
{
    // An empty handler is removed, not stored; replacing one affects only calls that start later.
    if (handler)
        channelHandlers().insert(name, std::move(handler));
    else
        channelHandlers().remove(name);
}

void MethodChannel::resetHandlers()
{
    channelHandlers().clear();
}
