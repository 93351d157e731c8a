#pragma once
// The challenge wins whose coins have been paid on this device. A win pays once: the mark of the
// paid game and the coins it brings are stored in one transaction, so neither a result revealed
// again (a seen mark that never reached the server, a list that overtook it) nor a crash between
// the two can pay a game twice or lose the coins.

#include <string>

// Adds `coins` to info[INFO_COINS] and stores both, unless that player's game was paid before;
// answers whether it paid. Nothing changes when the database cannot take the change.
bool payWinOnce(const std::string& playerID, const std::string& gameID, int coins);
