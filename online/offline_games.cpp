#include "online/offline_games.h"

// The game-server client arrives with the protocol module.
void checkOfflineGames() {}
