/*
 * Converts a deal order to and from its JSON text. Decoding works on a local deck and returns it
 * after all 52 entries have passed, so a caller gets either a full deck or a reason, never a part
 * of one.
 */
#include "protocol/deck_text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace protocol {

std::string encodeDeck(const Deck& deck) {
    std::string text = "[";
    for (int i = 0; i < DECK_SIZE; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(deck[i]);
    }
    return text + "]";
}

std::variant<Deck, DeckError> decodeDeck(const std::string& text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return DeckError{"deck text is not valid JSON"};
    if (!parsed.is_array()) return DeckError{"deck text is not a JSON array"};
    if (parsed.size() != DECK_SIZE)
        return DeckError{"deck text has " + std::to_string(parsed.size()) + " entries, not 52"};
    Deck deck{};
    // One slot more than there are cards, so that card 52 can be its own index; slot 0 stays
    // unused.
    std::array<bool, DECK_SIZE + 1> seen{};
    for (int i = 0; i < DECK_SIZE; ++i) {
        const auto& entry = parsed[i];
        long long index = 0;
        if (entry.is_number_integer()) {
            // An unsigned number too large for long long turns negative here and fails the range
            // check below.
            index = entry.get<long long>();
        } else if (entry.is_number_float()) {
            double value = entry.get<double>();
            // A float with a whole value is accepted, so 7.0 reads as card 7 while 7.5 is refused.
            if (!std::isfinite(value) || std::floor(value) != value)
                return DeckError{"entry " + std::to_string(i + 1) + " is not a whole number"};
            // The range is tested before the cast, because casting a double that long long can't
            // hold is undefined.
            if (value < 1 || value > DECK_SIZE)
                return DeckError{"entry " + std::to_string(i + 1) + " is outside 1..52"};
            index = static_cast<long long>(value);
        } else {
            return DeckError{"entry " + std::to_string(i + 1) + " is not a number"};
        }
        if (index < 1 || index > DECK_SIZE)
            return DeckError{"entry " + std::to_string(i + 1) + " is outside 1..52"};
        // 52 entries within 1..52 and no repeat can only be a permutation, so no search for
        // missing cards is needed.
        if (seen[index])
            return DeckError{"card " + std::to_string(index) + " appears more than once"};
        seen[index] = true;
        deck[i] = static_cast<int>(index);
    }
    return deck;
}

} // namespace protocol
