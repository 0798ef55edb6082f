/*
 * Keeps the process-wide table of known map and conference sites and finds which of their words a
 * host holds. `initSites` fills the table through `add`, which files each site under its word and
 * drops the built patterns when the word is new; `quickCheck` and `wordOf` build those patterns
 * again on demand. `wordOf` gives a word to look up in `db`, and `matches` settles whether an
 * address belongs to one of the sites found there.
 */
#include "widgets/general/links/site.h"

#include "utils/service_config.h"
#include "widgets/svg/conference_icons.h"
#include "widgets/svg/map_icons.h"

#include <optional>

namespace {

struct SiteTable
{
    QHash<QString, QList<Site::Ptr>> db;
    QStringList words;
    std::optional<QRegularExpression> quickCheck;
    // The quick check without the service's words, for hosts that are not the service's.
    std::optional<QRegularExpression> siteCheck;
};

// The leftmost hit in the host wins, and the order of `words` decides only between words that
// start at the same place. An empty list would leave an empty group that matches any host, so
// callers pass at least one word.
QRegularExpression wordCheck(const QStringList &words)
{
    return QRegularExpression(QStringLiteral("(?:^|.)(") + words.join(QLatin1Char('|')) +
                              QStringLiteral(")(.|$)"));
}

SiteTable &siteTable()
{
    static SiteTable table;
    return table;
}

} // namespace

Site::Site(QRegularExpression check, QString word, SvgPicture icon, SiteType type)
    : m_check(std::move(check)), m_word(std::move(word)), m_icon(std::move(icon)), m_type(type)
{}

const QStringList &Site::serviceWords()
{
    static const QStringList words{QStringLiteral("corvane"), QStringLiteral("marrowby")};
    return words;
}

Site::Ptr Site::add(const QString &check, const QString &word, const SvgStringSource &icon,
                    SiteType type)
{
    auto &table = siteTable();
    Ptr site(new Site(QRegularExpression(check, QRegularExpression::CaseInsensitiveOption), word,
                      icon.svg(), type));
    // Filling the table again keeps each word once in the list.
    if (!table.db.contains(word) && !table.words.contains(word)) {
        table.words.append(word);
        // Both patterns list the words, so they are built anew at their next use; a reference got
        // from `quickCheck` earlier dangles from here on.
        table.quickCheck.reset();
        table.siteCheck.reset();
    }
    table.db[word].append(site);
    return site;
}

void Site::initSites()
{
    siteTable().db.clear();
    // Each pattern names the scheme, the host and what must follow it; the address is matched
    // from its start.
    add(QStringLiteral("^https://(www\\.)?google\\.com/maps"), QStringLiteral("google"),
        MapIcons::google(), SiteType::map);
    add(QStringLiteral("^https://maps\\.google\\.com"), QStringLiteral("google"),
        MapIcons::google(), SiteType::map);
    add(QStringLiteral("^https://(www\\.)?openstreetmap\\.org/"), QStringLiteral("openstreetmap"),
        MapIcons::openStreet(), SiteType::map);
    add(QStringLiteral("^https://maps\\.apple\\.(com|co)/"), QStringLiteral("apple"),
        MapIcons::apple(), SiteType::map);
    add(QStringLiteral("^https://(www\\.)?bing\\.(com|net)/maps"), QStringLiteral("bing"),
        MapIcons::bing(), SiteType::map);
    add(QStringLiteral("^https://wego\\.here\\.com/"), QStringLiteral("here"), MapIcons::hereWeGo(),
        SiteType::map);
    add(QStringLiteral("^https://(www\\.)?waze\\.com/"), QStringLiteral("waze"), MapIcons::waze(),
        SiteType::map);
    add(QStringLiteral("^https://(www\\.)?mapquest\\.com/"), QStringLiteral("mapquest"),
        MapIcons::mapQuest(), SiteType::map);
    add(QStringLiteral("^https?://mapq\\.st/"), QStringLiteral("mapq"), MapIcons::mapQuest(),
        SiteType::map);
    add(QStringLiteral("^https://join\\.skype\\.com/"), QStringLiteral("skype"),
        ConferenceIcons::skype(), SiteType::conference);
    // The part before the name cannot cross a slash, so subdomains match too, while the same name
    // in the path of another host does not.
    add(QStringLiteral("^https://[^/]*salesforce\\.com/"), QStringLiteral("salesforce"),
        ConferenceIcons::salesForce(), SiteType::conference);
    add(QStringLiteral("^https://[^/]*zoom\\.(us|com)/"), QStringLiteral("zoom"),
        ConferenceIcons::zoom(), SiteType::conference);
    // The third site filed under `google`: the word alone does not tell a map from a meeting, only
    // the patterns do.
    add(QStringLiteral("^https://meet\\.google\\.com/"), QStringLiteral("google"),
        ConferenceIcons::googleMeetings(), SiteType::conference);
    add(QStringLiteral("^https://teams\\.live\\.com/"), QStringLiteral("live"),
        ConferenceIcons::microsoftMeetings(), SiteType::conference);
}

const QHash<QString, QList<Site::Ptr>> &Site::db()
{
    return siteTable().db;
}

const QStringList &Site::words()
{
    return siteTable().words;
}

const QRegularExpression &Site::quickCheck()
{
    auto &table = siteTable();
    if (!table.quickCheck) {
        QStringList all = serviceWords();
        all += table.words;
        table.quickCheck.emplace(wordCheck(all));
    }
    return *table.quickCheck;
}

QString Site::wordOf(const QString &host)
{
    const auto match = quickCheck().match(host);
    if (!match.hasMatch())
        return {};
    const QString word = match.captured(1).toLower();
    // For a host that is not the service's, say `marrowby-zoom.example`, the first look stops at
    // `marrowby`; the second, without the service's words, finds `zoom`.
    if (!serviceWords().contains(word) || ServiceConfig::isServiceHost(host))
        return word;
    auto &table = siteTable();
    if (table.words.isEmpty())
        return {};
    if (!table.siteCheck)
        table.siteCheck.emplace(wordCheck(table.words));
    const auto site = table.siteCheck->match(host);
    return site.hasMatch() ? site.captured(1).toLower() : QString();
}

bool Site::matches(const QString &address) const
{
    return m_check.match(address).hasMatch();
}
