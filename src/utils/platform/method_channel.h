#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// A named channel to native code: a call names a method and passes arguments, and the native
// side answers a value or fails. The desktop build has no native side, so no channel has a
// handler and every call fails with "No implementation found for method <method> on channel
// <name>". A platform with a native side (or a test) installs a handler per channel name.
class MethodChannel
{
public:
    // Answers the call, or throws (a `PlatformError` or any failure of the native side).
    using Handler = std::function<Json(const QString &method, const Json &arguments)>;

    explicit MethodChannel(QString name);

    const QString &name() const { return m_name; }

    // Calls `method` on the handler of this channel's name; fails as above without one.
    QCoro::Task<Json> invokeMethod(QString method, Json arguments = Json()) const;

    // Installs the handler of the channel `name`; an empty one removes it. Process-wide, like a
    // native side (tests put it back with `resetHandlers`).
    static void setHandler(const QString &name, Handler handler);
    static void resetHandlers();

private:
    QString m_name;
};
