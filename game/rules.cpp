/*
 * Answers which cards may be lifted and where they may go, and carries out the two halves of a
 * move. liftCard takes a card and its run out of the piles into model.lifted; chooseDropTarget or
 * tapTarget picks a pile from that state, and placeCard then empties model.lifted onto it. The
 * questions leave the model unchanged, and 0 or an empty Pile stands for no answer.
 */
#include "game/rules.h"

#include <algorithm>
#include <utility>

namespace {

// One rank lower and the other colour: a red 6 fits on a black 7, since 6 == 7 - 1.
bool inSequence(int upper, int lower) {
    const PlayCard &u = playCard(upper), &l = playCard(lower);
    return u.gameValue == l.gameValue - 1 && u.color != l.color;
}

// Each card of `cards` goes onto column `column`, upwards.
void stack(TableModel& model, const std::vector<int>& cards, int column) {
    for (int c : cards)
        addToColumn(model, c, column);
}

} // namespace

// Walks from the column's top down to `card` and gives up at the first pair out of sequence. In a
// column of 7, a card in row 5 has the index pairs 6-5 and 5-4 checked and yields 7 - 5 + 1 = 3. A
// card outside the columns counts as 1.
int runLength(const TableModel& model, int card) {
    const Spot& at = model.spots[card];
    if (at.pile.area != Area::Column) return 1;
    const auto& cards = model.columns[at.pile.idx];
    for (size_t upper = cards.size() - 1; upper + 1 > static_cast<size_t>(at.row); --upper)
        if (!inSequence(cards[upper], cards[upper - 1])) return 0;
    return static_cast<int>(cards.size()) - at.row + 1;
}

int moveCapacity(const TableModel& model) {
    int freeCells = 0, emptyColumns = 0;
    for (int i = 1; i <= 4; ++i)
        freeCells += model.freeCells[i] ? 0 : 1;
    for (int c = 1; c <= 8; ++c)
        emptyColumns += model.columns[c].empty() ? 1 : 0;
    // Two free cells and one empty column give 2 * 2 * 1 + 1 = 5; without the empty column they
    // give 3.
    return emptyColumns > 0 ? 2 * freeCells * emptyColumns + 1 : freeCells + 1;
}

// `topCard` must be a real card: 0 would match a bottom card, whose cardBelow is 0 too.
bool canStackOn(const TableModel& model, int card, int topCard) {
    return cardBelow(model, card) == topCard || inSequence(card, topCard);
}

bool canGoHome(const TableModel& model, int card, int homeIndex) {
    const PlayCard& m = playCard(card);
    int top = model.homeCells[homeIndex];
    // An empty home cell accepts only the ace of its own suit; after that the top card decides.
    if (!top) return m.gameValue == 1 && homeCellSuit(homeIndex) == m.suit;
    const PlayCard& t = playCard(top);
    return m.gameValue == t.gameValue + 1 && m.suit == t.suit;
}

int firstHomeFor(const TableModel& model, int card) {
    for (int h = 1; h <= 4; ++h)
        if (canGoHome(model, card, h)) return h;
    return 0;
}

int firstEmptyFreeCell(const TableModel& model) {
    for (int i = 1; i <= 4; ++i)
        if (!model.freeCells[i]) return i;
    return 0;
}

std::vector<int> cardsOn(const TableModel& model, int card) {
    const Spot& at = model.spots[card];
    if (at.pile.area != Area::Column) return {};
    const auto& cards = model.columns[at.pile.idx];
    // Rows count from 1, so index at.row is already the card above `card`.
    return {cards.begin() + at.row, cards.end()};
}

int longestColumn(const TableModel& model) {
    size_t rows = 0;
    for (int c = 1; c <= 8; ++c)
        rows = std::max(rows, model.columns[c].size());
    return static_cast<int>(rows);
}

Pile chooseDropTarget(const TableModel& model, const std::function<double(Pile)>& distanceTo) {
    // Needs a lifted card, as front() of an empty vector is undefined.
    int m = model.lifted.cards.front();
    double best = 100000;
    Pile answer;
    auto consider = [&](Pile target) {
        double distance = distanceTo(target);
        // Strictly nearer, so that a tie keeps the earlier candidate.
        if (distance < best) {
            best = distance;
            answer = target;
        }
    };
    for (int c = 1; c <= 8; ++c)
        if (int top = columnTop(model, c); top && canStackOn(model, m, top))
            consider({Area::Column, c});
    for (int c = 1; c <= 8; ++c)
        if (model.columns[c].empty()) consider({Area::Column, c});
    if (model.lifted.cards.size() == 1) {
        for (int i = 1; i <= 4; ++i)
            if (!model.freeCells[i]) consider({Area::FreeCell, i});
        for (int h = 1; h <= 4; ++h)
            if (canGoHome(model, m, h)) consider({Area::HomeCell, h});
    }
    return answer;
}

Pile tapTarget(const TableModel& model) {
    int m = model.lifted.cards.front();
    if (int home = firstHomeFor(model, m)) return {Area::HomeCell, home};
    // A card already in a free cell is not shifted to another one.
    if (model.lifted.from.pile.area == Area::Column)
        if (int free = firstEmptyFreeCell(model)) return {Area::FreeCell, free};
    return {};
}

Pile liftCard(TableModel& model, int card) {
    // A copy, because the loop below clears the spot. cardBelow also has to be asked while the
    // spot still stands.
    Spot from = model.spots[card];
    TableModel::Lifted lifted{.cards = {card}, .from = from, .below = cardBelow(model, card)};
    if (from.pile.area == Area::Column) {
        auto& cards = model.columns[from.pile.idx];
        // Row 3 of 5 takes indices 2 to 4 and leaves two cards in the column.
        lifted.cards.assign(cards.begin() + from.row - 1, cards.end());
        cards.resize(from.row - 1);
    } else if (from.pile.area == Area::FreeCell) {
        model.freeCells[from.pile.idx] = 0;
    }
    for (int c : lifted.cards)
        model.spots[c] = {};
    model.lifted = std::move(lifted);
    return from.pile;
}

// Does not check the rules, so the caller must pass a pile that takes the card, or none to send it
// back.
Placement placeCard(TableModel& model, Pile onto) {
    Placement placed;
    // Emptying model.lifted here makes a second call without a new lift do nothing.
    TableModel::Lifted lifted = std::exchange(model.lifted, {});
    if (lifted.cards.empty()) return placed;
    // A lifted card always has a place: back where it came from.
    if (!onto) onto = lifted.from.pile;
    int m = lifted.cards.front();
    switch (onto.area) {
    case Area::Column:
        stack(model, lifted.cards, onto.idx);
        break;
    case Area::FreeCell:
        model.freeCells[onto.idx] = m;
        model.spots[m] = {onto, 0};
        break;
    case Area::HomeCell:
        model.homeCells[onto.idx] = m;
        model.spots[m] = {onto, 0};
        placed.wentHome = true;
        ++model.cardsHome;
        placed.suitDone = playCard(m).gameValue == 13;
        if (placed.suitDone) placed.gameWon = ++model.suitsDone == 4;
        break;
    case Area::None:
        break;
    }
    return placed;
}
