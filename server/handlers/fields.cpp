/*
 * Checks the raw texts of a request's form and turns them into typed values. Each accessor looks
 * its field up, tests its shape and either returns the value or clears the shared ok_ flag and
 * returns an empty one. Nothing sets the flag back, so a handler can read all its fields in a row
 * and test ok() once. It must do so before using a value, because a refused field looks like an
 * ordinary 0, empty text or nullopt.
 */
#include "server/handlers/fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace server {

namespace {

constexpr size_t MAX_ID_DIGITS = 20;
constexpr int MIN_COUNTRY = 1;
constexpr int MAX_COUNTRY = 197;
constexpr size_t DIGEST_LENGTH = 32;

// Accepts an optional minus and 1 to 18 digits, which always fit in 64 bits, then applies the
// range. Leading zeros pass, so "007" is 7; a lone "-", "+5" and "5 " do not.
std::optional<std::int64_t> parseNumber(const std::string& text, std::int64_t min,
                                        std::int64_t max) {
    size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (!isDigits(text.substr(digitsFrom), 1, 18)) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

} // namespace

bool isDigits(const std::string& text, size_t minLength, size_t maxLength) {
    return text.size() >= minLength && text.size() <= maxLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Walks the text one code point at a time, refusing control characters and byte sequences that are
// not valid UTF-8. Empty text passes; refusing it is up to the caller.
bool isCleanUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        size_t length = 0;
        std::uint32_t point = 0;
        // The high bits of the first byte give the length of the sequence, and its remaining bits
        // start the code point. A stray continuation byte matches none of the patterns.
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: for C3 A9, 0x03 shifted by six with 0x29 added
            // gives 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. It
        // catches overlong forms such as C0 80, which spells 0 in two bytes where 0x80 is the
        // least allowed.
        static constexpr std::uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < SMALLEST[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        if (point >= 0x80 && point < 0xA0) return false; // C1 controls
        i += length;
    }
    return true;
}

const std::string* Fields::require(const char* name) {
    const std::string* value = form_.find(name);
    if (!value) ok_ = false;
    return value;
}

// The id stays text: 20 digits may not fit in 64 bits, and leading zeros are kept, so "007" and
// "7" are different ids.
std::string Fields::playerId(const char* name) {
    const std::string* value = require(name);
    if (!value || !isDigits(*value, 1, MAX_ID_DIGITS)) return refuse<std::string>();
    return *value;
}

// An absent, an empty and a malformed field all give nullopt; ok() alone tells the malformed one
// apart.
std::optional<std::string> Fields::optionalPlayerId(const char* name) {
    const std::string* value = form_.find(name);
    if (!value || value->empty()) return std::nullopt;
    if (!isDigits(*value, 1, MAX_ID_DIGITS)) return refuse<std::optional<std::string>>();
    return *value;
}

std::int64_t Fields::number(const char* name, std::int64_t min, std::int64_t max) {
    const std::string* value = require(name);
    if (!value) return refuse<std::int64_t>();
    auto parsed = parseNumber(*value, min, max);
    if (!parsed) return refuse<std::int64_t>();
    return *parsed;
}

std::optional<std::int64_t> Fields::optionalNumber(const char* name, std::int64_t min,
                                                   std::int64_t max) {
    const std::string* value = form_.find(name);
    if (!value || value->empty()) return std::nullopt;
    auto parsed = parseNumber(*value, min, max);
    if (!parsed) return refuse<std::optional<std::int64_t>>();
    return parsed;
}

// The limit counts bytes, not characters, so a name in a script that needs several bytes per
// letter reaches it sooner.
std::string Fields::text(const char* name, size_t maxBytes, bool mayBeEmpty) {
    const std::string* value = require(name);
    if (!value || value->size() > maxBytes || (value->empty() && !mayBeEmpty) ||
        !isCleanUtf8(*value))
        return refuse<std::string>();
    return *value;
}

int Fields::country(const char* name) {
    const std::string* value = require(name);
    if (!value) return refuse<int>();
    // "NULL" gives the same value as sending 197, which the range below also accepts.
    if (*value == "NULL") return UNKNOWN_COUNTRY;
    auto parsed = parseNumber(*value, MIN_COUNTRY, MAX_COUNTRY);
    if (!parsed) return refuse<int>();
    return static_cast<int>(*parsed);
}

// Unlike the optional accessors, this one needs the field to be there: "NULL" must be spelled out,
// and an absent or empty field is refused.
std::optional<std::string> Fields::facebookIdOrNull(const char* name) {
    const std::string* value = require(name);
    if (!value) return refuse<std::optional<std::string>>();
    if (*value == "NULL") return std::nullopt;
    if (!isDigits(*value, 1, MAX_ID_DIGITS)) return refuse<std::optional<std::string>>();
    return *value;
}

std::string Fields::passwordDigest(const char* name) {
    const std::string* value = require(name);
    if (!value || value->size() != DIGEST_LENGTH ||
        !std::all_of(value->begin(), value->end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return refuse<std::string>();
    return *value;
}

} // namespace server
