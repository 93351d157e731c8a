#pragma once
// The list of the maker's other games, fetched from the promotion service and shown in a layer
// over everything until its back button closes it.

#include <string>
#include <vector>

struct PromotedGame {
    std::string title, desc, urlImg, urlApp;
};

// The games of the list on show (empty while none is shown or the answer was not usable).
extern std::vector<PromotedGame> ourGames;

namespace myCrossPromotion {

// Opens the list, unless it is open already. While it shows, the back key closes it, as its back
// button does, whichever screen is under it.
void show();

} // namespace myCrossPromotion

// Reads the promotion service's answer: a JSON array with one array of four texts per game
// (title, description, picture path, store address). Anything else gives no games.
std::vector<PromotedGame> readOurGames(const std::string& answer);
