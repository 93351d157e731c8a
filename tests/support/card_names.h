#pragma once
// Cards named as a player reads them.

#include <string>

// "AS" ace of spades, "10H", "QD", "KC": the index into `card`.
inline int cardIndex(const std::string& name) {
    std::string rank = name.substr(0, name.size() - 1);
    int value = rank == "A"   ? 11
                : rank == "J" ? 12
                : rank == "Q" ? 13
                : rank == "K" ? 14
                              : std::stoi(rank);
    int suit = std::string("SHDC").find(name.back()) + 1;
    return (suit - 1) * 13 + (value - 1);
}
