/*
 * Keeps members as two parallel lists, identifiers and roles, and converts them from and to the
 * server's flat list and the projects file's field. Both readers go through insert, which gives
 * each identifier one entry. Lookups scan the order list while it is short and use a hash once it
 * is long, so whatever changes the lists must keep the hash in step.
 */
#include "utils/corvane/project_members.h"

#include "utils/corvane/item.h"
#include "utils/extensions/string_extension.h"

namespace {

// The member field is written without escaping, so an identifier must not hold what separates
// members, fields or lines.
bool writesPlainly(const QString &id)
{
    // Reading the field drops empty pieces, so an empty identifier would shift the pairs after it
    // by one.
    if (id.isEmpty())
        return false;
    for (const QChar c : id) {
        if (c == u',' || c == u'*' || c.isSpace())
            return false;
    }
    return true;
}

} // namespace

ProjectMembers ProjectMembers::fromList(const Json &list)
{
    ProjectMembers members;
    if (!list.is_array() || list.size() < 2)
        return members;
    // An identifier at the end without a role is ignored: [7, 1, 8] gives just member 7.
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        members.insert(Item::fixId(list[i]), ProjectRoles::fromJson(list[i + 1]));
    return members;
}

ProjectMembers ProjectMembers::fromFileField(const QString &field)
{
    QStringList pieces;
    // Empty pieces go before the pairing, so "7,1,,8,2" still reads as members 7 and 8.
    for (const QStringView piece : QStringView(field).split(u',')) {
        const QStringView trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed.toString());
    }
    ProjectMembers members;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        const QString &role = pieces[i + 1];
        if (role == QLatin1String("null")) {
            members.insert(pieces[i], ProjectRole::unknown);
        } else if (const auto number = StringExtension::asInt(role)) {
            members.insert(pieces[i], ProjectRoles::fromNumber(*number));
        }
    }
    return members;
}

QString ProjectMembers::toFileField() const
{
    QStringList pieces;
    for (const QString &id : m_order) {
        if (!writesPlainly(id))
            continue;
        const auto number = ProjectRoles::value(role(id));
        pieces << id << (number ? QString::number(*number) : QStringLiteral("null"));
    }
    return pieces.join(u',');
}

Json ProjectMembers::rolesList() const
{
    Json list = Json::array();
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        list.push_back(toStd(m_order[i]));
        const auto number = ProjectRoles::value(m_roles[i]);
        list.push_back(number ? Json(*number) : Json());
    }
    return list;
}

ProjectRole ProjectMembers::role(const QString &id) const
{
    const qsizetype i = indexOf(id);
    return i < 0 ? ProjectRole::unknown : m_roles[i];
}

qsizetype ProjectMembers::indexOf(const QString &id) const
{
    // An empty index means the list is still short, not that the identifier is absent.
    if (!m_index.isEmpty())
        return m_index.value(id, -1);
    return m_order.indexOf(id);
}

void ProjectMembers::insert(const QString &id, ProjectRole role)
{
    const qsizetype i = indexOf(id);
    if (i >= 0) {
        m_roles[i] = role;
        return;
    }
    m_order.append(id);
    m_roles.append(role);
    if (!m_index.isEmpty()) {
        m_index.insert(id, m_order.size() - 1);
    } else if (m_order.size() >= indexFrom) {
        // Runs when the 16th member arrives and indexes the whole list, the new one included;
        // later members add just their own position.
        for (qsizetype k = 0; k < m_order.size(); ++k)
            m_index.insert(m_order[k], k);
    }
}

bool operator==(const ProjectMembers &a, const ProjectMembers &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.m_order.size(); ++i) {
        // Identifiers are unique within each object, so with equal sizes, finding each of a's
        // members in b is enough.
        const qsizetype j = b.indexOf(a.m_order[i]);
        if (j < 0 || b.m_roles[j] != a.m_roles[i])
            return false;
    }
    return true;
}
