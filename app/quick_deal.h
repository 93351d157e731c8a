#pragma once
// The classic number of the quick game's deal: the game screen deals it, its side menu and the
// result screen name it, and the result screen or the deal chooser can ask for one.

#include <optional>

struct QuickDeal {
    int number = 0;              // the deal of the quick game on the table or last played; 0: none
    std::optional<int> chosen{}; // the deal the next quick game plays instead of a random one
};

extern QuickDeal quickDeal;
