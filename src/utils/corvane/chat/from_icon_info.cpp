/*
 * Maps the word for where a message was posted from to a small icon and a text. `sourceOf` takes
 * the word out of the system tags and `of` looks it up; both fall back to "web", so a caller
 * always gets an entry to show.
 */
#include "utils/corvane/chat/from_icon_info.h"

#include <QRegularExpression>

namespace {

FromIconInfo fromIconEntry(const char *member, const char *text)
{
    return {{QStringLiteral("IconsSmall"), QLatin1String(member)}, QLatin1String(text)};
}

} // namespace

const QHash<QString, FromIconInfo> &FromIconInfo::fromIconMap()
{
    static const QHash<QString, FromIconInfo> map{
        {QStringLiteral("email"), fromIconEntry("sourcePostEmail", "Posted from email")},
        {QStringLiteral("mac"), fromIconEntry("sourcePostApp", "Posted from the mac desktop app")},
        {QStringLiteral("web_app"), fromIconEntry("sourcePostApp", "Posted from web app")},
        {QStringLiteral("web"), fromIconEntry("sourcePostWeb", "Posted from the web")},
        {QStringLiteral("android"), fromIconEntry("sourcePostApp", "Posted from the android app")},
        {QStringLiteral("android_beta"),
         fromIconEntry("sourcePostApp", "Posted from the android beta app")},
        {QStringLiteral("windows"),
         fromIconEntry("sourcePostApp", "Posted from the windows desktop app")},
        {QStringLiteral("linux"),
         fromIconEntry("sourcePostApp", "Posted from the linux desktop app")},
        {QStringLiteral("ios"), fromIconEntry("sourcePostApp", "Posted from the iPhone")},
        {QStringLiteral("sms"), fromIconEntry("sourcePostText", "Posted from an SMS message")},
        {QStringLiteral("mobile"), fromIconEntry("sourcePostText", "Posted from mobile web site")},
    };
    return map;
}

// The word runs from after "From " up to the next comma or the end: "pinned, From windows, x"
// gives "windows". The match is case-sensitive, and the first one counts.
QString FromIconInfo::sourceOf(const QString &systemTags)
{
    static const QRegularExpression rxFrom(QStringLiteral(R"((?:$|\b)From ([^,]+)(?:,|$))"));
    const QRegularExpressionMatch match = rxFrom.match(systemTags);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("web");
}

// The reference points into the static map and stays valid for the process. The "web" entry must
// remain in the map, as the fallback dereferences its lookup without a check.
const FromIconInfo &FromIconInfo::of(const QString &source)
{
    const auto &map = fromIconMap();
    const auto found = map.constFind(source);
    return found != map.cend() ? *found : *map.constFind(QStringLiteral("web"));
}
