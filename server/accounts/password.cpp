#include "server/accounts/password.h"

#include <sodium.h>

namespace server {

namespace {

constexpr unsigned long long OPS_LIMIT = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t MEM_LIMIT = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

std::optional<std::string> hashPasswordDigest(const std::string& digest) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, digest.data(), digest.size(), OPS_LIMIT, MEM_LIMIT,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool verifyPasswordDigest(const std::string& digest, const std::string& storedHash) {
    return crypto_pwhash_str_verify(storedHash.c_str(), digest.data(), digest.size()) == 0;
}

void verifyAgainstNothing(const std::string& digest) {
    static const std::optional<std::string> decoy = hashPasswordDigest("decoy");
    if (decoy) verifyPasswordDigest(digest, *decoy);
}

} // namespace server
