#include "game/table.h"

#include "app/globals.h"
#include "game/layout.h"

TableState table;

namespace {

const char* const homeImageSuits[] = {"", "Heart", "Club", "Diamond", "Spade"};

std::shared_ptr<engine::Image> placeImage(engine::Group& group, const std::string& path, double w,
                                          double h, engine::Point at) {
    auto image = group.add<engine::Image>(path, w, h);
    image->x = at.x;
    image->y = at.y;
    return image;
}

} // namespace

Suit homeCellSuit(int cell) {
    static const Suit suits[] = {Suit::None, Suit::Heart, Suit::Club, Suit::Diamond, Suit::Spade};
    return cell >= 1 && cell <= 4 ? suits[cell] : Suit::None;
}

int homeCellOf(Suit suit) {
    static const int cells[] = {0, 4, 1, 3, 2};
    return cells[suitNumber(suit)];
}

TableState::TableState() {
    for (int i = 1; i <= 4; ++i) {
        freeCells[i].id = PlaceKind::FreeCell;
        freeCells[i].idx = i;
        homeCells[i].id = PlaceKind::HomeCell;
        homeCells[i].idx = i;
        homeCells[i].suit = homeCellSuit(i);
    }
    for (int c = 1; c <= 8; ++c) {
        columnSlots[c].id = PlaceKind::ColumnSlot;
        columnSlots[c].idx = c;
    }
}

void buildTable(engine::Group& parent, int backPicture, TableState& into) {
    into = TableState{};
    into.group = parent.add<engine::Group>();
    auto& g = *into.group;
    double w = cardSettings.width, h = cardSettings.height;
    cardSettings.Y = rowOneY();
    into.shadow = g.add<engine::Image>("images/cards/shadow.png", w, h);
    into.shadow->isVisible = false;
    for (int i = 1; i <= 4; ++i) {
        Place& cell = into.freeCells[i];
        cell.image = placeImage(g, "images/rest/freeCell.png", w - 4, h - 4, freeCellPosition(i));
        cell.image->alpha = 0.5;
    }
    for (int i = 1; i <= 4; ++i) {
        Place& home = into.homeCells[i];
        home.image = placeImage(g, std::string("images/rest/home") + homeImageSuits[i] + ".png",
                                w + 20, h + 20, homeCellPosition(i));
    }
    for (int c = 1; c <= 8; ++c) {
        Place& slot = into.columnSlots[c];
        slot.image = placeImage(g, "images/rest/empty.png", w, h, cardPosition(c, 1));
        slot.image->alpha = 0.3;
        slot.image->isVisible = false;
    }
    into.deck = placeImage(g, cardBackImage(backPicture), w, h, deckPosition());
}

void keepTableTween(engine::Tween tween) {
    table.moves.keep(std::move(tween));
}

void clearTable() {
    table = TableState{};
}
