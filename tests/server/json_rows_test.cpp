// The rows of the long answers are written as nlohmann's dump writes the same values.

#include "server/handlers/json_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The -1 keeps everything on one line, and false leaves UTF-8 text unescaped. With the replace
// handler, invalid bytes become U+FFFD; the default handler would throw on the broken texts below.
std::string dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(JsonRows, WritesWhatDumpWritesForEveryKindOfText) {
    const std::vector<std::string> texts = {
        "",
        "Ann",
        "seed 71001000000665811",
        "quote \" and backslash \\",
        "tab\tnew line\nnul" + std::string(1, '\0') + "bell\x07 del\x7f",
        "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x83\x8f",     // valid UTF-8
        "cut \xc3",                                     // a sequence cut short
        "stray \x80\xbf bytes \xff",                    // bytes that begin nothing
        "overlong \xc0\xaf and surrogate \xed\xa0\x80", // forms UTF-8 forbids
    };
    server::JsonRows rows;
    auto expected = nlohmann::json::array();
    for (const std::string& text : texts) {
        rows.beginRow();
        rows.text(text);
        // The size counts bytes, not characters. A number after each text also tests the comma and
        // that the string was closed properly.
        rows.number(static_cast<std::int64_t>(text.size()));
        rows.endRow();
        expected.push_back({text, text.size()});
    }
    EXPECT_EQ(rows.finish(), dumped(expected));
}

TEST(JsonRows, WritesNumbersAndEmptyListsAsDumpDoes) {
    server::JsonRows rows;
    auto expected = nlohmann::json::array();
    rows.beginRow();
    // The smallest value has no positive counterpart in 64 bits, so a writer that simply negates
    // it would overflow.
    for (std::int64_t value :
         {std::int64_t{0}, std::int64_t{-20}, std::int64_t{999999999999999999},
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        rows.number(value);
        expected.push_back(value);
    }
    rows.endRow();
    // An empty row after a full one must still get its comma and brackets.
    rows.beginRow();
    rows.endRow();
    EXPECT_EQ(rows.finish(), dumped(nlohmann::json::array({expected, nlohmann::json::array()})));
    EXPECT_EQ(server::JsonRows().finish(), "[]");
}

} // namespace
