#pragma once
// The deck text carried by the challenge start request and its answer: a JSON array of the 52 card
// indices in deal order. Both players decode it into the same deal, so a malformed text must never
// produce a partial or repeated deck.

#include <array>
#include <string>
#include <variant>

namespace protocol {

constexpr int DECK_SIZE = 52;

using Deck = std::array<int, DECK_SIZE>; // entry 0 is the card dealt first

struct DeckError {
    std::string reason;
};

// Encodes a deal order as "[i1,i2,...,i52]".
std::string encodeDeck(const Deck& deck);

// Accepts only a JSON array of 52 whole numbers that is a permutation of 1..52.
std::variant<Deck, DeckError> decodeDeck(const std::string& text);

} // namespace protocol
