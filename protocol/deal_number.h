#pragma once
// The classic deal numbers: deal N (1..1,000,000) is the layout every desktop FreeCell deals for
// N, so that players can name a deal and replay or compare it anywhere. And the usual board text,
// one column a line from row 1 up, which solvers and other games read.

#include "protocol/deck_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

constexpr int DEAL_NUMBER_MIN = 1;
constexpr int DEAL_NUMBER_MAX = 1000000;

// The deal order of classic deal `number` (DEAL_NUMBER_MIN..DEAL_NUMBER_MAX).
Deck classicDeal(int number);

// A deal number written in decimal digits within the range, or nothing.
std::optional<int> parseDealNumber(std::string_view text);

// "JD KD 2S ...": column 1 on the first line, each line from row 1 up; ranks A 2..9 T J Q K.
std::string boardText(const Deck& deck);

} // namespace protocol
