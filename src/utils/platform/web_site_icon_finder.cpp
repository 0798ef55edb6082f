/*
 * Looks up a site's icon by fetching its start page, reading the link tags with regular
 * expressions and loading the ranked candidates until one proves to be a picture, then falling
 * back to /favicon.ico. find drives this: candidates only parses and ranks text, while fetcher and
 * the shared NetworkImageLoader do the network work.
 */
#include "utils/platform/web_site_icon_finder.h"

#include "utils/platform/network_image_loader.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr qint64 kStartPageBytes = 1024 * 1024;
constexpr int kAppleTouchIconSize = 180;

// `name="value"`, `name='value'` or `name=value`.
const QRegularExpression &rxIconAttribute()
{
    static const QRegularExpression rx(QStringLiteral(
        "([A-Za-z_:][-A-Za-z0-9_:.]*)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    return rx;
}

// The value sits in group 2, 3 or 4, depending on its quoting. A group that took no part is null,
// whereas href="" captures an empty, non-null text, so isNull finds the right group. Names are
// lower-cased because the lookups use lower-case keys.
QHash<QString, QString> tagAttributes(const QString &tag)
{
    QHash<QString, QString> attributes;
    auto it = rxIconAttribute().globalMatch(tag);
    while (it.hasNext()) {
        const auto match = it.next();
        QString value = match.captured(2);
        if (value.isNull())
            value = match.captured(3);
        if (value.isNull())
            value = match.captured(4);
        attributes.insert(match.captured(1).toLower(), value);
    }
    return attributes;
}

// The few character references that appear in addresses.
QString unescapeIconHref(QString text)
{
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The hexadecimal form may be written with a small or capital X and F, hence the
    // case-insensitive match.
    text.replace(QLatin1String("&#x2F;"), QLatin1String("/"), Qt::CaseInsensitive);
    text.replace(QLatin1String("&#47;"), QLatin1String("/"));
    return text.trimmed();
}

// The largest side of "16x16 32x32"; 0 for none or "any".
int declaredIconSize(const QString &sizes)
{
    int best = 0;
    for (const QString &entry : sizes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only the width is used, so "16x16 32x32" gives 32. "any" has no x, splits into one part
        // and is skipped.
        const auto parts = entry.toLower().split(QLatin1Char('x'));
        if (parts.size() != 2)
            continue;
        bool ok = false;
        const int width = parts[0].toInt(&ok);
        if (ok && width > best)
            best = width;
    }
    return best;
}

} // namespace

OutsideFetch::Limits WebSiteIconFinder::pageLimits()
{
    OutsideFetch::Limits limits;
    limits.maxBytes = kStartPageBytes;
    limits.timeout = std::chrono::milliseconds(10'000);
    return limits;
}

OutsideFetch &WebSiteIconFinder::fetcher()
{
    if (!m_fetch)
        m_fetch = std::make_unique<OutsideFetch>();
    return *m_fetch;
}

QList<WebSiteIconFinder::Candidate> WebSiteIconFinder::candidates(const QByteArray &html,
                                                                  const QUrl &pageUrl)
{
    // Icons are declared in the head; nothing after it is read.
    QString page = QString::fromUtf8(html);
    // A page without a closing head tag is searched to its end.
    const qsizetype headEnd = page.indexOf(QLatin1String("</head"), 0, Qt::CaseInsensitive);
    if (headEnd >= 0)
        page.truncate(headEnd);

    QUrl base = pageUrl;
    static const QRegularExpression rxBase(QStringLiteral("<base\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const auto match = rxBase.match(page); match.hasMatch()) {
        const QString href =
            unescapeIconHref(tagAttributes(match.captured(0)).value(QStringLiteral("href")));
        if (!href.isEmpty())
            base = pageUrl.resolved(QUrl(href));
    }

    struct Ranked
    {
        Candidate candidate;
        int order;
    };
    QList<Ranked> found;
    static const QRegularExpression rxLink(QStringLiteral("<link\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    auto it = rxLink.globalMatch(page);
    while (it.hasNext()) {
        const auto attributes = tagAttributes(it.next().captured(0));
        const QStringList rel = attributes.value(QStringLiteral("rel"))
                                    .toLower()
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Whole words of rel are compared, so "shortcut icon" counts as an icon while "mask-icon"
        // does not.
        const bool appleTouch = rel.contains(QLatin1String("apple-touch-icon")) ||
                                rel.contains(QLatin1String("apple-touch-icon-precomposed"));
        if (!rel.contains(QLatin1String("icon")) && !appleTouch)
            continue;
        const QString href = unescapeIconHref(attributes.value(QStringLiteral("href")));
        const QString type = attributes.value(QStringLiteral("type")).toLower();
        if (href.isEmpty() || type.contains(QLatin1String("svg")))
            continue;
        const QUrl url = base.resolved(QUrl(href));
        if (!OutsideFetch::isFetchable(url) ||
            url.path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            continue;
        int size = declaredIconSize(attributes.value(QStringLiteral("sizes")));
        // An Apple touch icon without a declared size is taken as 180, which ranks it with the
        // large icons instead of the unknown ones.
        if (size == 0 && appleTouch)
            size = kAppleTouchIconSize;
        // Large enough ones from the smallest up, then unknown sizes, then the smaller ones
        // from the largest down.
        const int order = size >= wantedSize ? size : size == 0 ? 100'000 : 200'000 - size;
        // A repeated address keeps its first entry, so that one picture cannot use up several of
        // the maxTries attempts.
        if (std::none_of(found.cbegin(), found.cend(),
                         [&url](const Ranked &r) { return r.candidate.url == url; }))
            found.append({{url, size}, order});
    }
    // With wantedSize 40, the sizes 180, 48, 0, 32 and 16 get the orders 180, 48, 100000, 199968
    // and 199984, which sorts them as 48, 180, 0, 32, 16. The sort is stable, so equal orders keep
    // the page's sequence.
    std::stable_sort(found.begin(), found.end(),
                     [](const Ranked &a, const Ranked &b) { return a.order < b.order; });
    QList<Candidate> result;
    for (const auto &ranked : found)
        result.append(ranked.candidate);
    return result;
}

QCoro::Task<std::optional<QUrl>> WebSiteIconFinder::find(QUrl origin)
{
    // An origin that may not be fetched counts as having no icon; it does not throw.
    if (!OutsideFetch::isFetchable(origin))
        co_return std::nullopt;
    QUrl start = origin;
    start.setPath(QStringLiteral("/"));
    const auto page = co_await fetcher().get(start, pageLimits());
    auto &loader = NetworkImageLoader::instance();
    if (page.ok()) {
        // Relative links resolve against page.finalUrl and not against the address that was asked
        // for.
        const auto found = candidates(page.body, page.finalUrl);
        for (qsizetype i = 0; i < found.size() && i < maxTries; ++i) {
            if (co_await loader.loadImage(found[i].url))
                co_return found[i].url;
        }
    }
    // Reached when the page failed, named no candidate or none of the tried ones loaded.
    QUrl favicon = origin;
    favicon.setPath(QStringLiteral("/favicon.ico"));
    const auto icon = co_await fetcher().get(favicon, loader.limits());
    if (icon.ok()) {
        // A successful reply may still be something other than a picture, such as an HTML page, so
        // the bytes must decode before the address is returned.
        if (const auto image = NetworkImageLoader::decode(icon.body)) {
            // Kept by the shared loader, so the link views draw it without asking again.
            loader.keep(favicon, *image);
            co_return favicon;
        }
    }
    // The lookup fails only if both requests went unanswered. One answer is enough to report "no
    // icon" as a result instead of an error.
    if (!page.answered && !icon.answered)
        throw std::runtime_error("The site answers nothing");
    co_return std::nullopt;
}
