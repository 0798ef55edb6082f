#pragma once

class SqliteConnection;

// The schema steps run when the file is opened: create (a new file, version 0), upgrade (any
// other version than the current one) and before-open (every time).
namespace Migration {

// Brings the just opened file to the current schema version; throws when a step fails.
void run(SqliteConnection &connection);

void onCreate(SqliteConnection &connection);
void onUpgrade(SqliteConnection &connection, int from, int to);
void beforeOpen(SqliteConnection &connection, bool wasCreated);

} // namespace Migration
