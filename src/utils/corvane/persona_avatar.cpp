#include "utils/corvane/persona_avatar.h"

#include "utils/service_config.h"

#include <QHash>
#include <QRegularExpression>

#include <string_view>

namespace {

const QString kDefaultPath = QStringLiteral("/images/Avatar_Default");
const QString kEmailPath = QStringLiteral("/images/Avatar-Email");

// Worked out again only when the base address changes: the client database hands thousands of
// people through here at once, and printing an address is far dearer than comparing it. The
// kept values are per thread: the client database's reading thread names the pictures of the
// people it stores.
const QString &avatarBaseAddress()
{
    static thread_local QUrl keptUrl;
    static thread_local QString kept;
    const QUrl base = ServiceConfig::baseUrl();
    if (kept.isEmpty() || base != keptUrl) {
        keptUrl = base;
        kept = base.toString(QUrl::StripTrailingSlash);
    }
    return kept;
}

QString withoutWww(const QString &host)
{
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

QString withWww(const QString &host)
{
    return host.startsWith(QLatin1String("www.")) ? host : QStringLiteral("www.") + host;
}

// The key is a string view: a lookup by C string measures the key and compares it with every
// member.
std::optional<QString> textEntry(const Json &record, std::string_view key)
{
    if (!record.is_object())
        return std::nullopt;
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string())
        return std::nullopt;
    return fromStd(found->get_ref<const std::string &>());
}

// A pattern built around a configured name, compiled again only when the name changes (the
// client database hands thousands of people through here at once); kept per thread, as above.
const QRegularExpression &rxAroundName(QRegularExpression &kept, QString &keptName,
                                       const QString &name, const QString &before,
                                       const QString &after)
{
    if (keptName != name || kept.pattern().isEmpty()) {
        keptName = name;
        kept = QRegularExpression(before + name + after);
    }
    return kept;
}

// Names taken as they come, so their dots match any character, as the server's own links do.
// A service reached on a port of its own (a local one, say) names its pictures with the port:
// the addresses the client stored of them are read back to their paths as well.
const QRegularExpression &rxBase()
{
    static thread_local QRegularExpression kept;
    static thread_local QString keptName;
    const int port = ServiceConfig::baseUrl().port();
    const QString name = withoutWww(ServiceConfig::domain()) +
                         (port >= 0 ? QStringLiteral(":") + QString::number(port) : QString());
    return rxAroundName(kept, keptName, name, QStringLiteral("^(http[s]?:\\/\\/(?:www\\.)?"),
                        QStringLiteral(")?([^.]*)(\\.(?:[^.]*))?$"));
}

const QRegularExpression &rxFixPic()
{
    static thread_local QRegularExpression kept;
    static thread_local QString keptName;
    return rxAroundName(kept, keptName, withWww(ServiceConfig::webUrl().host()),
                        QStringLiteral("^https:\\/\\/"),
                        QStringLiteral("images\\/Avatar-[^p]*png"));
}

const QRegularExpression &rxStrip()
{
    static const QRegularExpression rx(QStringLiteral("[-\\.].*$"));
    return rx;
}

const QRegularExpression &rxSiteStrip()
{
    static const QRegularExpression rx(QStringLiteral(".*") + QStringLiteral("corvane") +
                                       QStringLiteral("[^/]*"));
    return rx;
}

QString removeFirst(QString text, const QRegularExpression &rx)
{
    const auto match = rx.match(text);
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    return text;
}

QString fixImage(const QString &path)
{
    // Built again only when the base address changes (per thread, as above).
    static thread_local QString keptBase;
    static thread_local QHash<QString, QString> imageFixMap;
    const QString &base = avatarBaseAddress();
    if (imageFixMap.isEmpty() || keptBase != base) {
        keptBase = base;
        imageFixMap = {
            {QStringLiteral("/images/Avatar"), kEmailPath},
            {base + QStringLiteral("/images/Avatar-80x80png"), kEmailPath},
            {base + QStringLiteral("/images/Avatar-18x18png"), kEmailPath},
            {QStringLiteral("/images/Avatar_Default-80x80"), kDefaultPath},
            {QStringLiteral("/images/Avatar_Default-18x18"), kDefaultPath},
        };
    }
    return imageFixMap.value(path, path);
}

// A path that keeps the address on the base host: one "/" and then something else.
bool isSingleSlashPath(const QString &path)
{
    return path.size() >= 2 && path[0] == QLatin1Char('/') && path[1] != QLatin1Char('/') &&
           path[1] != QLatin1Char('\\');
}

std::optional<QUrl> onBaseHost(const QString &address)
{
    const QUrl base = ServiceConfig::baseUrl();
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host() ||
        url.port() != base.port() || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

PersonaAvatar::PathAndExt PersonaAvatar::pathAndExt(const std::optional<QString> &source,
                                                    const std::optional<QString> &recordExt)
{
    const QString text =
        source ? *source : avatarBaseAddress() + QStringLiteral("/images/Avatar_Default.gif");
    std::optional<QString> path;
    std::optional<QString> ext;
    if (text.contains(QLatin1String("/Avatar-Email"))) {
        path = kEmailPath;
        ext = QStringLiteral("png");
    } else if (const auto match = rxBase().match(text); match.hasMatch()) {
        if (rxFixPic().match(text).hasMatch()) {
            path = kEmailPath;
            ext = QStringLiteral("png");
        } else {
            path = match.captured(2);
            if (match.capturedStart(3) >= 0)
                ext = match.captured(3);
        }
    }
    QString result = path.value_or(kDefaultPath);
    result = removeFirst(result, rxStrip());
    result = removeFirst(result, rxSiteStrip());
    result = fixImage(result);
    return {result, ext ? *ext : recordExt.value_or(QStringLiteral(".png"))};
}

PersonaAvatar::Source PersonaAvatar::Source::fromRecord(const Json &record)
{
    Source source;
    source.address = textEntry(record, std::string_view("avatar"));
    if (!source.address)
        source.address = textEntry(record, std::string_view("url"));
    if (!source.address)
        source.address = textEntry(record, std::string_view("surl"));
    source.ext = textEntry(record, std::string_view("ext"));
    return source;
}

PersonaAvatar PersonaAvatar::fromRecord(const Json &record)
{
    return fromSource(Source::fromRecord(record));
}

PersonaAvatar PersonaAvatar::fromSource(const Source &source)
{
    const auto [path, ext] = pathAndExt(source.address, source.ext);
    if (!isSingleSlashPath(path))
        return {};
    const QString &base = avatarBaseAddress();
    const auto small = onBaseHost(base + path + QStringLiteral("-18x18") + ext);
    const auto large = onBaseHost(
        path == kDefaultPath ? base + path + ext : base + path + QStringLiteral("-80x80") + ext);
    if (!small || !large)
        return {};
    return {small, large};
}

QUrl PersonaAvatar::defaultAvatarUri()
{
    return QUrl(avatarBaseAddress() + QStringLiteral("/images/Avatar_Default.png"));
}

QUrl PersonaAvatar::defaultSmallAvatarUri()
{
    return QUrl(avatarBaseAddress() + QStringLiteral("/images/Avatar_Default-18x18.gif"));
}
