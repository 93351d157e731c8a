#pragma once
// The password digest a client sends is itself only a fixed transform of the password, so it is
// never stored: the server keeps a salted, deliberately slow hash of it.

#include <optional>
#include <string>

namespace server {

// An argon2id hash string with its own salt and cost; nullopt when memory ran out.
std::optional<std::string> hashPasswordDigest(const std::string& digest);

bool verifyPasswordDigest(const std::string& digest, const std::string& storedHash);

// Spends the time of one verification, so that an unknown name answers no faster than a
// wrong password.
void verifyAgainstNothing(const std::string& digest);

} // namespace server
