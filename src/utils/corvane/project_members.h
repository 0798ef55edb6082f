#pragma once

#include "utils/corvane/project_role.h"
#include "utils/extensions/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The members of a project and their roles, in the order the server listed them. A person
// listed twice keeps the first place and the last role.
class ProjectMembers
{
public:
    // The server's flat list of person identifier and role number, alternating. Anything but a
    // list of more than one element gives no members. Identifiers are normalised with
    // Item::fixId. Throws AnswerError for a role that is neither null nor a number.
    static ProjectMembers fromList(const Json &list);

    // The member field of a projects-file line: identifier and role number alternating, joined by
    // ",". A role written "null" is `unknown`; a pair whose role cannot be read is skipped.
    static ProjectMembers fromFileField(const QString &field);
    // The field as the projects file writes it. Identifiers that would break the line (holding
    // ",", "*", white space or a line break) are left out.
    QString toFileField() const;

    // Person identifier (text) and role number (null for `unknown`), alternating.
    Json rolesList() const;

    void insert(const QString &id, ProjectRole role);

    bool isEmpty() const { return m_order.isEmpty(); }
    qsizetype size() const { return m_order.size(); }
    bool contains(const QString &id) const { return indexOf(id) >= 0; }
    ProjectRole role(const QString &id) const;
    // The identifiers in their order.
    const QStringList &ids() const { return m_order; }

    // Same people with the same roles, whatever the order.
    friend bool operator==(const ProjectMembers &a, const ProjectMembers &b);
    friend bool operator!=(const ProjectMembers &a, const ProjectMembers &b) { return !(a == b); }

private:
    // Most projects have a handful of members: they are searched in order, and only a long
    // list gets an index.
    static constexpr qsizetype indexFrom = 16;
    qsizetype indexOf(const QString &id) const;

    QStringList m_order;
    QList<ProjectRole> m_roles;        // parallel to m_order
    QHash<QString, qsizetype> m_index; // filled once the list is long
};
