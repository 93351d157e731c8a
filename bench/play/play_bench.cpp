// How many moves per second the table rules make: a driver picks a random legal move (asking the
// rules which cards may be picked up and where they may go) and performs it as card input does,
// with liftCard and commitMove, re-dealing a fresh shuffle when a game is won, stuck or long.

#include "app/globals.h"
#include "game/card_input.h"
#include "game/deck.h"
#include "game/layout.h"
#include "game/rules.h"
#include "game/scoring.h"
#include "game/table.h"

#include "engine/platform/random.h"
#include "engine/runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int MOVES_PER_GAME = 400;

struct Move {
    TableCardRef card;
    DropTarget target;
};

std::shared_ptr<engine::Group> stageRoot;

void startHeadless() {
    static bool started = false;
    if (started) return;
    std::string error;
    engine::runtime().start({true, 960, 640}, error);
    buildGlobals(engine::runtime().content());
    makeDeck();
    started = true;
}

// A shuffled deal laid straight into the columns, without the deal's flights.
void dealAtOnce() {
    clearTable();
    if (stageRoot) stageRoot->removeSelf();
    stageRoot = engine::runtime().stage().scenes()->add<engine::Group>();
    buildTable(*stageRoot, 1);
    engine::runtime().advance(1); // lets the cancelled moves of the last game go
    shuffle(52);
    for (int i = 1; i <= 52; ++i) {
        int column = (i - 1) % 8 + 1;
        auto c = table.group->add<TableCard>();
        const Card& k = card[cardPile[i]];
        c->cardIndex = cardPile[i];
        c->suit = k.suit, c->value = k.value, c->gameValue = k.gameValue, c->color = k.color;
        c->face = c->add<engine::Image>(cardFaceImage(k.suit, k.value), cardSettings.width,
                                        cardSettings.height);
        c->cardBelow = table.columnTop[column];
        c->row = c->cardBelow ? c->cardBelow->row + 1 : 1;
        c->column = column;
        c->topCardIdx = column;
        engine::Point at = cardPosition(column, c->row);
        c->x = at.x, c->y = at.y;
        table.columnTop[column] = c;
    }
    resetScoring();
    startCardInput();
    unlockCardInput();
}

void addTargets(const TableCardRef& m, int run, std::vector<Move>& moves) {
    for (int c = 1; c <= 8; ++c) {
        const auto& top = table.columnTop[c];
        if (!top) {
            if (!inColumn(*m) || m->row > 1) moves.push_back({m, {nullptr, &table.columnSlots[c]}});
        } else if (top != m->cardBelow && top != m && canStackOn(*m, *top)) {
            moves.push_back({m, {top, nullptr}});
        }
    }
    if (run > 1) return;
    if (inColumn(*m))
        if (int f = firstEmptyFreeCell()) moves.push_back({m, {nullptr, &table.freeCells[f]}});
    if (int h = firstHomeFor(*m)) moves.push_back({m, {nullptr, &table.homeCells[h]}});
}

std::vector<Move> legalMoves() {
    std::vector<Move> moves;
    int capacity = moveCapacity();
    for (int c = 1; c <= 8; ++c)
        for (auto m = table.columnTop[c]; m; m = m->cardBelow) {
            int run = runLength(*m);
            if (run == 0) break;
            if (run <= capacity) addTargets(m, run, moves);
        }
    for (int i = 1; i <= 4; ++i)
        if (auto m = table.freeCells[i].card) addTargets(m, 1, moves);
    return moves;
}

void BM_RandomLegalMoves(benchmark::State& state) {
    startHeadless();
    engine::seedRandom(42);
    dealAtOnce();
    int movesThisGame = 0;
    std::int64_t moves = 0, games = 1;
    for (auto _ : state) {
        auto legal = legalMoves();
        if (legal.empty() || table.suitsDone == 4 || movesThisGame >= MOVES_PER_GAME) {
            state.PauseTiming();
            dealAtOnce();
            state.ResumeTiming();
            movesThisGame = 0;
            ++games;
            continue;
        }
        const Move& move = legal[engine::randomInt(0, static_cast<int>(legal.size()) - 1)];
        liftCard(move.card);
        move.card->toFront();
        closestCard = move.target;
        commitMove(move.card);
        ++movesThisGame;
        ++moves;
    }
    state.counters["moves/s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
    state.counters["games"] = double(games);
}
BENCHMARK(BM_RandomLegalMoves);

// The questions alone: every legal move of the position, as a drag's target search asks them.
void BM_LegalMoveSearch(benchmark::State& state) {
    startHeadless();
    engine::seedRandom(7);
    dealAtOnce();
    for (auto _ : state)
        benchmark::DoNotOptimize(legalMoves());
    state.counters["searches/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LegalMoveSearch);

} // namespace

BENCHMARK_MAIN();
