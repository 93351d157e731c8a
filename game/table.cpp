/*
 * Builds the pictures of the table's places and links the rules' piles to what is on the screen.
 * The model knows only deck indices and piles; topCard and cardIn turn its answers into display
 * cards, and placeOf turns a pile into its picture. buildTable must run before the place pictures
 * are used, as the constructor only numbers the places.
 */
#include "game/table.h"

#include "app/globals.h"
#include "game/layout.h"
#include "game/rules.h"

namespace {

// Indexed by home cell, in the same order as homeCellSuit, so that each picture shows the suit its
// cell accepts.
const char* const homeImageSuits[] = {"", "Heart", "Club", "Diamond", "Spade"};

std::shared_ptr<engine::Image> placeImage(engine::Group& group, const std::string& path, double w,
                                          double h, engine::Point at) {
    auto image = group.add<engine::Image>(path, w, h);
    image->x = at.x;
    image->y = at.y;
    return image;
}

} // namespace

// Entry 0 of each array stays PlaceKind::None, since piles are numbered from 1.
TableState::TableState() {
    for (int i = 1; i <= 4; ++i) {
        freeCells[i].id = PlaceKind::FreeCell;
        freeCells[i].idx = i;
        homeCells[i].id = PlaceKind::HomeCell;
        homeCells[i].idx = i;
    }
    for (int c = 1; c <= 8; ++c) {
        columnSlots[c].id = PlaceKind::ColumnSlot;
        columnSlots[c].idx = c;
    }
}

TableCardRef TableState::topCard(int column) const {
    return cardOf(columnTop(model, column));
}

// A column slot maps to Area::None, for which cardInCell gives 0 and the result is null.
TableCardRef TableState::cardIn(const Place& cell) const {
    Area area = cell.id == PlaceKind::FreeCell   ? Area::FreeCell
                : cell.id == PlaceKind::HomeCell ? Area::HomeCell
                                                 : Area::None;
    return cardOf(cardInCell(model, {area, cell.idx}));
}

// The pointer leads into this TableState's own arrays, so it must not outlive it.
Place* TableState::placeOf(Pile pile) {
    switch (pile.area) {
    case Area::Column:
        return &columnSlots[pile.idx];
    case Area::FreeCell:
        return &freeCells[pile.idx];
    case Area::HomeCell:
        return &homeCells[pile.idx];
    case Area::None:
        break;
    }
    return nullptr;
}

void buildTable(engine::Group& parent, int backPicture, TableState& into) {
    // Drops whatever an earlier game left in `into`: model, cards, places and pending moves.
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
        // 20 larger than a card each way, the height WinSequence::afterPan also reckons with.
        home.image = placeImage(g, std::string("images/rest/home") + homeImageSuits[i] + ".png",
                                w + 20, h + 20, homeCellPosition(i));
    }
    for (int c = 1; c <= 8; ++c) {
        Place& slot = into.columnSlots[c];
        // The marker lies at row 1, where the column's first card would go.
        slot.image = placeImage(g, "images/rest/empty.png", w, h, cardPosition(c, 1));
        slot.image->alpha = 0.3;
        slot.image->isVisible = false;
    }
    into.deck = placeImage(g, cardBackImage(backPicture), w, h, deckPosition());
}
