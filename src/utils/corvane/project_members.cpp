#include "utils/corvane/project_members.h"

#include "utils/corvane/item.h"
#include "utils/extensions/string_extension.h"

namespace {

// The member field is written without escaping, so an identifier must not hold what separates
// members, fields or lines.
bool writesPlainly(const QString &id)
{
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
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        members.insert(Item::fixId(list[i]), ProjectRoles::fromJson(list[i + 1]));
    return members;
}

ProjectMembers ProjectMembers::fromFileField(const QString &field)
{
    QStringList pieces;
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
        const auto number = ProjectRoles::value(m_roles.value(id));
        pieces << id << (number ? QString::number(*number) : QStringLiteral("null"));
    }
    return pieces.join(u',');
}

Json ProjectMembers::rolesList() const
{
    Json list = Json::array();
    for (const QString &id : m_order) {
        list.push_back(toStd(id));
        const auto number = ProjectRoles::value(m_roles.value(id));
        list.push_back(number ? Json(*number) : Json());
    }
    return list;
}

void ProjectMembers::insert(const QString &id, ProjectRole role)
{
    if (!m_roles.contains(id))
        m_order.append(id);
    m_roles.insert(id, role);
}
