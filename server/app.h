#pragma once
// What each command of brindle-server does. Each answers the process's exit code.

#include "server/options.h"

namespace server {

int serve(const ServeOptions& options);
int grantCoins(const GrantCoinsOptions& options);
int seedPlayers(const SeedOptions& options);

} // namespace server
