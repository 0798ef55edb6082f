#include "utils/platform/audio.h"

#include "framework/log.h"
#include "utils/extensions/json.h"
#include "utils/platform/method_channel.h"
#include "utils/platform/platform_error.h"

namespace {

// Calls `method` without arguments and appends the answer's elements to `into` in order,
// each read by `read` (which throws for an element of the wrong kind). A failure on the way
// is printed and ends the reading with what was read so far.
template <typename List, typename Read>
QCoro::Task<> readAudioList(const char *method, List &into, Read read)
{
    try {
        const Json answer = co_await MethodChannel(QString::fromLatin1(Audio::channelName))
                                .invokeMethod(QString::fromLatin1(method));
        if (!answer.is_array())
            throw PlatformError(std::string("The answer of ") + method + " is not a list");
        for (const Json &element : answer)
            into.append(read(element));
    } catch (...) {
        qWarning("%s: %s", method, qPrintable(Log::describe(std::current_exception())));
    }
}

std::string audioElementText(const Json &element)
{
    return element.dump();
}

} // namespace

QCoro::Task<QList<qint64>> Audio::getActiveNotifications()
{
    QList<qint64> ids;
    co_await readAudioList("getActiveNotifications", ids, [](const Json &element) {
        if (!element.is_number_integer())
            throw PlatformError(audioElementText(element) + " is not a notification id");
        return element.get<qint64>();
    });
    co_return ids;
}

QCoro::Task<QStringList> Audio::notificationChannelList()
{
    QStringList names;
    co_await readAudioList("listNotificationChannels", names, [](const Json &element) {
        if (!element.is_string())
            throw PlatformError(audioElementText(element) + " is not a channel name");
        return fromStd(element.get<std::string>());
    });
    co_return names;
}

QCoro::Task<> Audio::play(QString, QString)
{
    qInfo("Audio.play");
    // Sounds are played by the native side of the mobile builds only.
    co_return;
}

QCoro::Task<> Audio::vibrate(QList<qint64>)
{
    // Vibrating is done by the native side of the mobile builds only.
    co_return;
}
