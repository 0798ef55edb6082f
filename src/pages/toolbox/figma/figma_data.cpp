/*
 * Works on the whole saved record as one map in memory. Readers hand out copies, and putProject()
 * and removeProject() change a copy of the projects map and then put it back whole, so altering a
 * returned record has no effect until it goes through putProject(). Nothing is saved here: storing
 * what toValue() gives is up to the caller.
 */
#include "pages/toolbox/figma/figma_data.h"

namespace toolbox::figma {

namespace {

const QString projectsKey = QStringLiteral("projects");
const QString projectKey = QStringLiteral("project");

} // namespace

FigmaData FigmaData::fromStored(const std::optional<DataValue> &stored)
{
    FigmaData data;
    // The map is taken whole, so members this class does not know come back out in toValue().
    if (stored && stored->isMap())
        data.m_map = stored->toMap();
    return data;
}

QString FigmaData::projectId(const QString &key, const QString &nodeId)
{
    return key + QLatin1Char(' ') + nodeId;
}

QString FigmaData::idOf(const Record &record)
{
    return projectId(record.value(QStringLiteral("key")).toString(),
                     record.value(QStringLiteral("node-id")).toString());
}

FigmaData::Record FigmaData::projects()
{
    const DataValue *found = m_map.find(projectsKey);
    if (!found || !found->isMap()) {
        m_map.insert(projectsKey, Record());
        return {};
    }
    return found->toMap();
}

QList<std::pair<QString, FigmaData::Record>> FigmaData::projectList()
{
    QList<std::pair<QString, Record>> list;
    for (const auto &[id, value] : projects()) {
        if (value.isMap())
            list.append({id, value.toMap()});
    }
    return list;
}

std::optional<QString> FigmaData::project() const
{
    const DataValue *found = m_map.find(projectKey);
    if (!found || !found->isString())
        return std::nullopt;
    return found->toString();
}

void FigmaData::setProject(const QString &id)
{
    m_map.insert(projectKey, id);
}

void FigmaData::clearProject()
{
    m_map.remove(projectKey);
}

std::optional<FigmaData::Record> FigmaData::currentRecord()
{
    const std::optional<QString> id = project();
    if (!id)
        return std::nullopt;
    // `found` points into this copy, which therefore has to live until the return.
    const Record all = projects();
    const DataValue *found = all.find(*id);
    if (!found || !found->isMap())
        return std::nullopt;
    return found->toMap();
}

void FigmaData::putProject(const Record &record)
{
    Record all = projects();
    all.insert(idOf(record), record);
    m_map.insert(projectsKey, all);
}

void FigmaData::removeProject(const QString &id)
{
    Record all = projects();
    // The open id stays as it is; when it names this project, currentRecord() finds nothing from
    // here on.
    all.remove(id);
    m_map.insert(projectsKey, all);
}

} // namespace toolbox::figma
