/*
 * Builds card picture paths: Heart with value 11 gives "images/cards/c2_11.png".
 */
#include "game/table_card.h"

std::string cardFaceImage(Suit suit, int value) {
    return "images/cards/c" + std::to_string(suitNumber(suit)) + "_" + std::to_string(value) +
           ".png";
}

std::string cardBackImage(int bg) {
    return "images/cards/back" + std::to_string(bg) + ".png";
}
