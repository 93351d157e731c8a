#include "game/table_model.h"

PlayCard playCard(int index) {
    int suit = (index - 1) / 13 + 1;
    int value = (index - 1) % 13 + 2;
    auto s = static_cast<Suit>(suit);
    return {.suit = s,
            .gameValue = value == 11  ? 1
                         : value > 11 ? value - 1
                                      : value,
            .color = s == Suit::Spade || s == Suit::Club ? 1 : 2};
}

Suit homeCellSuit(int cell) {
    static const Suit suits[] = {Suit::None, Suit::Heart, Suit::Club, Suit::Diamond, Suit::Spade};
    return cell >= 1 && cell <= 4 ? suits[cell] : Suit::None;
}

int homeCellOf(Suit suit) {
    static const int cells[] = {0, 4, 1, 3, 2};
    return cells[suitNumber(suit)];
}

void addToColumn(TableModel& model, int card, int column) {
    auto& cards = model.columns[column];
    cards.push_back(card);
    model.spots[card] = {{Area::Column, column}, static_cast<int>(cards.size())};
}
