#pragma once

#include "server/store/sqlite/connection.h"

namespace server::sqlite {

// Brings the database to the newest schema, one numbered step at a time, each in one transaction.
void migrate(Connection& db);

} // namespace server::sqlite
