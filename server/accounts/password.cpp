/*
 * Hashes and checks password digests with libsodium. Both operations hold a HashSlot for their
 * whole run, so the number of slots, at least two, bounds the memory in use at one time; the slot
 * is given back on every return path.
 */
#include "server/accounts/password.h"

#include <sodium.h>

#include <algorithm>
#include <semaphore>
#include <thread>

namespace server {

namespace {

constexpr unsigned long long OPS_LIMIT = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t MEM_LIMIT = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Each hash takes MEM_LIMIT of memory; a burst of sign-ups or logins waits its turn instead of
// taking that much per request thread.
std::counting_semaphore<> hashSlots(std::max(2u, std::thread::hardware_concurrency()));

class HashSlot {
  public:
    HashSlot() { hashSlots.acquire(); }
    ~HashSlot() { hashSlots.release(); }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;
};

} // namespace

std::optional<std::string> hashPasswordDigest(const std::string& digest) {
    HashSlot slot;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, digest.data(), digest.size(), OPS_LIMIT, MEM_LIMIT,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool verifyPasswordDigest(const std::string& digest, const std::string& storedHash) {
    HashSlot slot;
    // Salt and cost are read from the stored string, so hashes made under other limits than the
    // present ones still verify.
    return crypto_pwhash_str_verify(storedHash.c_str(), digest.data(), digest.size()) == 0;
}

void verifyAgainstNothing(const std::string& digest) {
    // Made once, on the first call. Its slot is released before the verification below takes one,
    // so no thread holds two.
    static const std::optional<std::string> decoy = hashPasswordDigest("decoy");
    if (decoy) verifyPasswordDigest(digest, *decoy);
}

} // namespace server
