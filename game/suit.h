#pragma once
// The four suits, numbered as the card pictures and the particle emitters name them.

enum class Suit { None = 0, Spade = 1, Heart = 2, Diamond = 3, Club = 4 };

// 1..4 (0 for none).
constexpr int suitNumber(Suit suit) {
    return static_cast<int>(suit);
}
