#pragma once
// The tables of the services' state.

#include "services/database.h"

namespace services {

// Creates every table that is missing.
bool createSchema(Database& db);
// Drops every table of the services (a reset before seeding again).
bool dropSchema(Database& db);

}  // namespace services
