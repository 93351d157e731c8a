#pragma once
// Reads and checks the fields of one request. Every accessor checks its field's shape; the first
// field that does not pass marks the whole request as refused, and the values read after that do
// not matter.

#include "protocol/form.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

constexpr int UNKNOWN_COUNTRY = 197;
constexpr size_t MAX_NAME_BYTES = 100;

class Fields {
  public:
    explicit Fields(const protocol::Form& form) : form_(form) {}

    bool ok() const { return ok_; }

    // 1 to 20 digits.
    std::string playerId(const char* name);
    // Empty, or 1 to 20 digits.
    std::optional<std::string> optionalPlayerId(const char* name);
    // A whole number in [min, max], in decimal digits with an optional leading "-".
    std::int64_t number(const char* name, std::int64_t min, std::int64_t max);
    // Absent or empty: nullopt; otherwise as `number`.
    std::optional<std::int64_t> optionalNumber(const char* name, std::int64_t min,
                                               std::int64_t max);
    // Well-formed UTF-8 without control characters, at most `maxBytes` long (and not empty unless
    // `mayBeEmpty`). Kept exactly as sent.
    std::string text(const char* name, size_t maxBytes, bool mayBeEmpty = false);
    // A country number, "NULL" standing for the unknown country.
    int country(const char* name);
    // "NULL" (nullopt) or 1 to 20 digits.
    std::optional<std::string> facebookIdOrNull(const char* name);
    // The 32 hexadecimal digits of a password digest.
    std::string passwordDigest(const char* name);

  private:
    const std::string* require(const char* name);
    template <class T> T refuse(T value = {}) {
        ok_ = false;
        return value;
    }

    const protocol::Form& form_;
    bool ok_ = true;
};

bool isDigits(const std::string& text, size_t minLength, size_t maxLength);
bool isCleanUtf8(const std::string& text);

} // namespace server
