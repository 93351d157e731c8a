#pragma once
// A dealt card on the table: a group of its face and back images. Where it lies is the table
// model's; the card is put where the model says.

#include "game/suit.h"

#include "engine/display/display.h"

#include <memory>
#include <string>

class TableCard : public engine::Group {
  public:
    int cardIndex = 0; // into `card`
    Suit suit = Suit::None;
    int value = 0, gameValue = 0, color = 0;
    std::shared_ptr<engine::Image> face, back;
};

using TableCardRef = std::shared_ptr<TableCard>;

// "images/cards/c<suit>_<value>.png" and "images/cards/back<bg>.png".
std::string cardFaceImage(Suit suit, int value);
std::string cardBackImage(int bg);
