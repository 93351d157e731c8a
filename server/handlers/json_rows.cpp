/*
 * Builds a JSON array of rows by appending to one string, with two flags that decide where commas
 * go. The caller opens a row, adds its values and closes it, for each row in turn, then calls
 * finish() once, which closes the array and moves the string out. Nothing checks this order.
 */
#include "server/handlers/json_rows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace server {

void JsonRows::beginRow() {
    if (!listEmpty_) out_ += ',';
    listEmpty_ = false;
    out_ += '[';
    rowEmpty_ = true;
}

void JsonRows::separate() {
    if (!rowEmpty_) out_ += ',';
    rowEmpty_ = false;
}

void JsonRows::number(std::int64_t value) {
    separate();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
}

void JsonRows::text(std::string_view value) {
    separate();
    bool plain = std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (!plain) {
        out_ += nlohmann::json(std::string(value))
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out_ += '"';
    out_ += value;
    out_ += '"';
}

void JsonRows::endRow() {
    out_ += ']';
}

std::string JsonRows::finish() {
    out_ += ']';
    return std::move(out_);
}

} // namespace server
