#pragma once

#include "database/data_value.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace toolbox::figma {

// The design-file viewer's saved record ("figmaData" in the key-value store): the projects by
// id, in the order they were first added, and the id of the open project. A project is one
// page of one design file; its id is the file's key, a blank and the page's node id.
//
// A project record is a map with "key", "file.name", "canvas.name", "role", "version",
// "node-id" and "ts" (a local date-time); "role" and "version" are kept but never read.
class FigmaData
{
public:
    using Record = DataValue::Map;

    FigmaData() = default;
    // The stored value when it is a map, else an empty record.
    static FigmaData fromStored(const std::optional<DataValue> &stored);

    static QString projectId(const QString &key, const QString &nodeId);
    // "<key> <node-id>" of a record.
    static QString idOf(const Record &record);

    // The "projects" map; a missing member, or one that is not a map, becomes an empty map
    // first.
    Record projects();
    // The members of "projects" that are maps, in insertion order, with their ids.
    QList<std::pair<QString, Record>> projectList();

    // The open project's id, when "project" is a text.
    std::optional<QString> project() const;
    void setProject(const QString &id);
    void clearProject();
    // The record that "project" names; none when it names no map of "projects".
    std::optional<Record> currentRecord();

    // Stores `record` under its id; a project added again keeps its place.
    void putProject(const Record &record);
    void removeProject(const QString &id);

    // The record as the store keeps it.
    DataValue toValue() const { return DataValue(m_map); }

private:
    Record m_map;
};

} // namespace toolbox::figma
