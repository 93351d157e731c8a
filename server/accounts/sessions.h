#pragma once
// Session tokens: handed out at account creation and login, sent back by the client on every
// request that acts for a player. A token is 256 random bits; only its hash is stored, so the
// database alone lets nobody act for a player.

#include <string>

namespace server {

// 64 lower-case hexadecimal digits from the system's secure generator.
std::string newSessionToken();
// The SHA-256 of the token, in hexadecimal: what the store keeps and looks up.
std::string sessionTokenHash(const std::string& token);

} // namespace server
