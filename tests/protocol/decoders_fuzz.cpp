// libFuzzer target for the two decoders that read untrusted text: the form body of every request
// and the deck text of a challenge. Neither may crash, and what either accepts must survive a
// round trip through its encoder unchanged.

#include "protocol/deck_text.h"
#include "protocol/form.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

namespace {

void checkDeck(const std::string& text) {
    auto deck = protocol::decodeDeck(text);
    if (auto* decoded = std::get_if<protocol::Deck>(&deck)) {
        auto again = protocol::decodeDeck(protocol::encodeDeck(*decoded));
        if (!std::holds_alternative<protocol::Deck>(again) ||
            std::get<protocol::Deck>(again) != *decoded)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    checkDeck(text);
    auto form = protocol::decodeForm(text);
    if (auto* decoded = std::get_if<protocol::Form>(&form)) {
        auto again = protocol::decodeForm(protocol::encodeForm(decoded->fields()));
        if (!std::holds_alternative<protocol::Form>(again) ||
            std::get<protocol::Form>(again).fields() != decoded->fields())
            std::abort();
        for (const auto& field : decoded->fields())
            checkDeck(field.second);
    }
    return 0;
}
