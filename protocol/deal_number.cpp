#include "protocol/deal_number.h"

#include <charconv>
#include <cstdint>

namespace protocol {

namespace {

constexpr int COLUMNS = 8;

// The classic generator: state = state x 214013 + 2531011 mod 2^31, value = state >> 16.
class ClassicRandom {
  public:
    explicit ClassicRandom(std::uint32_t seed) : state_(seed) {}
    int next() {
        state_ = (state_ * 214013u + 2531011u) & 0x7fffffffu;
        return static_cast<int>(state_ >> 16);
    }

  private:
    std::uint32_t state_;
};

// The classic deck counts 0..51 in rank order, suits within a rank as clubs, diamonds, hearts,
// spades; our deck index is (suit - 1) x 13 + (value - 1), suits spade, heart, diamond, club and
// values 2..10, 11 ace, 12..14 jack to king.
int deckIndexOfClassic(int classic) {
    constexpr int SUIT_OF_CLASSIC[] = {4, 3, 2, 1};
    int rank = classic / 4 + 1; // ace 1 .. king 13
    int value = rank == 1 ? 11 : rank <= 10 ? rank : rank + 1;
    return (SUIT_OF_CLASSIC[classic % 4] - 1) * 13 + (value - 1);
}

std::string cardName(int index) {
    constexpr char SUITS[] = "SHDC";
    constexpr char VALUES[] = "23456789TAJQK"; // value 2..14
    return {VALUES[(index - 1) % 13], SUITS[(index - 1) / 13]};
}

} // namespace

// Each draw takes a card from the cards left; the last of them fills the hole. The i-th card
// taken is the i-th dealt, and both deals lay the i-th card into column i mod 8, row by row.
Deck classicDeal(int number) {
    std::array<int, DECK_SIZE> left{};
    for (int i = 0; i < DECK_SIZE; ++i)
        left[i] = i;
    ClassicRandom random(static_cast<std::uint32_t>(number));
    Deck deck{};
    for (int i = 0, count = DECK_SIZE; i < DECK_SIZE; ++i) {
        int j = random.next() % count;
        deck[i] = deckIndexOfClassic(left[j]);
        left[j] = left[--count];
    }
    return deck;
}

std::optional<int> parseDealNumber(std::string_view text) {
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || text.front() == '-' || ec != std::errc() ||
        end != text.data() + text.size())
        return std::nullopt;
    if (number < DEAL_NUMBER_MIN || number > DEAL_NUMBER_MAX) return std::nullopt;
    return number;
}

std::string boardText(const Deck& deck) {
    std::string text;
    for (int column = 0; column < COLUMNS; ++column) {
        for (int i = column; i < DECK_SIZE; i += COLUMNS) {
            if (i > column) text += ' ';
            text += cardName(deck[i]);
        }
        text += '\n';
    }
    return text;
}

} // namespace protocol
