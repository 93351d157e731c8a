/*
 * Makes random session tokens and the hashes they are stored under, both as hexadecimal text.
 */
#include "server/accounts/sessions.h"

#include <sodium.h>

namespace server {

namespace {

constexpr size_t TOKEN_BYTES = 32;

std::string hex(const unsigned char* bytes, size_t length) {
    // Two digits a byte plus the closing zero that sodium_bin2hex writes: 32 bytes need 65
    // characters, and pop_back leaves 64.
    std::string text(length * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, length);
    text.pop_back();
    return text;
}

} // namespace

std::string newSessionToken() {
    unsigned char bytes[TOKEN_BYTES];
    randombytes_buf(bytes, sizeof bytes);
    return hex(bytes, sizeof bytes);
}

std::string sessionTokenHash(const std::string& token) {
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return hex(hash, sizeof hash);
}

} // namespace server
