#include "game/rules.h"

#include <algorithm>

DropTarget closestCard;

namespace {

const std::string IN_COLUMN = "s";

bool inSequence(const TableCard& upper, const TableCard& lower) {
    return upper.gameValue == lower.gameValue - 1 && upper.color != lower.color;
}

// The cell a card lies in ("f<n>" or "h<n>"), or none.
Place* cellOf(const TableCard& c) {
    if (c.area.size() < 2) return nullptr;
    int n = c.area[1] - '0';
    if (n < 1 || n > 4) return nullptr;
    if (c.area[0] == 'f') return &table.freeCells[n];
    if (c.area[0] == 'h') return &table.homeCells[n];
    return nullptr;
}

// The run lying on the placed card takes its column and rows above it.
void settleRun(TableCard& m, int row, int column) {
    m.row = row;
    m.column = column;
    m.area = IN_COLUMN;
    int k = 1;
    for (auto& carried : table.run) {
        carried->row = m.row + k++;
        carried->column = column;
        carried->area = IN_COLUMN;
        carried->topCardIdx = m.topCardIdx;
    }
    if (!table.run.empty()) table.columnTop[column] = table.run.back();
}

} // namespace

bool inColumn(const TableCard& c) {
    return c.area == IN_COLUMN;
}

bool inHomeCell(const TableCard& c) {
    return !c.area.empty() && c.area[0] == 'h';
}

int runLength(const TableCard& m) {
    const auto& top = table.columnTop[m.column];
    if (!inColumn(m) || top.get() == &m) return 1;
    int count = 1;
    for (const TableCard* upper = top.get(); upper != &m; ++count) {
        const TableCard* lower = upper ? upper->cardBelow.get() : nullptr;
        if (!lower || !inSequence(*upper, *lower)) return 0;
        upper = lower;
    }
    return count;
}

int moveCapacity() {
    int freeCells = 0, emptyColumns = 0;
    for (int i = 1; i <= 4; ++i)
        freeCells += table.freeCells[i].card ? 0 : 1;
    for (int c = 1; c <= 8; ++c)
        emptyColumns += table.columnTop[c] ? 0 : 1;
    return emptyColumns > 0 ? 2 * freeCells * emptyColumns + 1 : freeCells + 1;
}

bool canStackOn(const TableCard& m, const TableCard& topCard) {
    return m.cardBelow.get() == &topCard || inSequence(m, topCard);
}

bool canGoHome(const TableCard& m, int homeIndex) {
    const Place& home = table.homeCells[homeIndex];
    if (!home.card) return m.gameValue == 1 && home.suit == m.suit;
    return m.gameValue == home.card->gameValue + 1 && m.suit == home.card->suit;
}

int firstHomeFor(const TableCard& m) {
    for (int h = 1; h <= 4; ++h)
        if (canGoHome(m, h)) return h;
    return 0;
}

int firstEmptyFreeCell() {
    for (int i = 1; i <= 4; ++i)
        if (!table.freeCells[i].card) return i;
    return 0;
}

std::vector<TableCardRef> cardsOn(const TableCard& m) {
    std::vector<TableCardRef> above;
    if (!inColumn(m)) return above;
    for (auto c = table.columnTop[m.column]; c && c.get() != &m; c = c->cardBelow)
        above.insert(above.begin(), c);
    return above;
}

int longestColumn() {
    int rows = 0;
    for (int c = 1; c <= 8; ++c)
        if (table.columnTop[c]) rows = std::max(rows, table.columnTop[c]->row);
    return rows;
}

void liftCard(const TableCardRef& m) {
    table.run = cardsOn(*m);
    if (m->cardBelow) {
        table.columnTop[m->column] = m->cardBelow;
        m->cardBelow->topCardIdx = m->column;
    } else if (inColumn(*m)) {
        table.columnTop[m->column] = nullptr;
    }
    if (Place* cell = cellOf(*m)) {
        cell->card = nullptr;
        closestCard = {nullptr, cell};
    } else if (!m->cardBelow) {
        closestCard = {nullptr, &table.columnSlots[m->column]};
    } else {
        closestCard = {m->cardBelow, nullptr};
    }
    m->topCardIdx = 0;
}

Placement placeCard(const TableCardRef& m) {
    Placement placed;
    DropTarget target = closestCard;
    if (target.card) {
        TableCard& t = *target.card;
        if (!t.topCardIdx) t.topCardIdx = t.column;
        m->topCardIdx = t.topCardIdx;
        m->cardBelow = target.card;
        table.columnTop[t.column] = m;
        settleRun(*m, t.row + 1, t.column);
    } else if (target.place && target.place->id == PlaceKind::ColumnSlot) {
        int column = target.place->idx;
        m->topCardIdx = column;
        m->cardBelow = nullptr;
        table.columnTop[column] = m;
        settleRun(*m, 1, column);
    } else if (target.place) {
        Place& cell = *target.place;
        m->cardBelow = nullptr;
        m->topCardIdx = 0;
        cell.card = m;
        m->area = {cell.id == PlaceKind::HomeCell ? 'h' : 'f', static_cast<char>('0' + cell.idx)};
        if (cell.id == PlaceKind::HomeCell) {
            placed.wentHome = true;
            ++table.cardsHome;
            placed.suitDone = m->gameValue == 13;
            if (placed.suitDone) placed.gameWon = ++table.suitsDone == 4;
        }
    }
    table.run.clear();
    closestCard = {};
    return placed;
}
