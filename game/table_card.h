#pragma once
// A dealt card on the table: a group of its face and back images that knows its place.

#include "game/suit.h"

#include "engine/display/display.h"

#include <memory>
#include <string>

class TableCard : public engine::Group {
  public:
    int cardIndex = 0; // into `card`
    Suit suit = Suit::None;
    int value = 0, gameValue = 0, color = 0;
    std::string area = "s"; // "s" column, "f<n>" free cell, "h<n>" home cell
    int column = 0;
    int row = 0;
    std::shared_ptr<TableCard> cardBelow;
    int topCardIdx = 0; // the column number on cards that are or have been a column's top card
    std::shared_ptr<engine::Image> face, back;
};

using TableCardRef = std::shared_ptr<TableCard>;

// "images/cards/c<suit>_<value>.png" and "images/cards/back<bg>.png".
std::string cardFaceImage(Suit suit, int value);
std::string cardBackImage(int bg);
