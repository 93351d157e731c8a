#pragma once

#include <pqxx/pqxx>

namespace server::postgres {

// Brings the database to the newest schema, one numbered step at a time, all pending steps in one
// transaction. Processes starting at once take turns on an advisory lock, so each step runs once.
// Throws when the database cannot be reached or was made by a newer server.
void migrate(pqxx::connection& connection);

} // namespace server::postgres
