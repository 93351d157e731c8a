// How many moves per second the table rules make: a driver picks a random legal move (asking the
// rules which cards may be picked up and where they may go) and performs it as card input does,
// with liftCard and commitMove, re-dealing a fresh shuffle when a game is won, stuck or long.

#include "app/globals.h"
#include "game/card_input.h"
#include "game/deck.h"
#include "game/layout.h"
#include "game/play_session.h"
#include "game/rules.h"

#include "engine/platform/random.h"
#include "engine/runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int MOVES_PER_GAME = 400;

struct Move {
    int card = 0;
    Pile target;
};

std::shared_ptr<engine::Group> stageRoot;
std::optional<PlaySession> session;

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
    if (session) session->end();
    session.reset();
    if (stageRoot) stageRoot->removeSelf();
    stageRoot = engine::runtime().stage().scenes()->add<engine::Group>();
    session.emplace(*stageRoot, false, 1);
    engine::runtime().advance(1); // lets the cancelled moves of the last game go
    shuffle(52);
    for (int i = 1; i <= 52; ++i) {
        int column = (i - 1) % 8 + 1;
        auto c = session->table.group->add<TableCard>();
        const Card& k = card[cardPile[i]];
        c->cardIndex = cardPile[i];
        c->suit = k.suit, c->value = k.value, c->gameValue = k.gameValue, c->color = k.color;
        c->face = c->add<engine::Image>(cardFaceImage(k.suit, k.value), cardSettings.width,
                                        cardSettings.height);
        addToColumn(session->table.model, c->cardIndex, column);
        session->table.cards[c->cardIndex] = c;
        engine::Point at = cardPosition(column, session->table.model.spots[c->cardIndex].row);
        c->x = at.x, c->y = at.y;
    }
    session->input.start();
    session->input.unlock();
}

void addTargets(const TableModel& model, int m, int run, std::vector<Move>& moves) {
    int below = cardBelow(model, m);
    for (int c = 1; c <= 8; ++c) {
        int top = columnTop(model, c);
        if (!top) {
            if (below || !inColumn(model, m)) moves.push_back({m, {Area::Column, c}});
        } else if (top != below && top != m && canStackOn(model, m, top)) {
            moves.push_back({m, {Area::Column, c}});
        }
    }
    if (run > 1) return;
    if (inColumn(model, m))
        if (int f = firstEmptyFreeCell(model)) moves.push_back({m, {Area::FreeCell, f}});
    if (int h = firstHomeFor(model, m)) moves.push_back({m, {Area::HomeCell, h}});
}

std::vector<Move> legalMoves() {
    const TableModel& model = session->table.model;
    std::vector<Move> moves;
    int capacity = moveCapacity(model);
    for (int c = 1; c <= 8; ++c) {
        const auto& cards = model.columns[c];
        for (auto m = cards.rbegin(); m != cards.rend(); ++m) {
            int run = runLength(model, *m);
            if (run == 0) break;
            if (run <= capacity) addTargets(model, *m, run, moves);
        }
    }
    for (int i = 1; i <= 4; ++i)
        if (int m = model.freeCells[i]) addTargets(model, m, 1, moves);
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
        if (legal.empty() || session->table.model.suitsDone == 4 ||
            movesThisGame >= MOVES_PER_GAME) {
            state.PauseTiming();
            dealAtOnce();
            state.ResumeTiming();
            movesThisGame = 0;
            ++games;
            continue;
        }
        const Move& move = legal[engine::randomInt(0, static_cast<int>(legal.size()) - 1)];
        const TableCardRef& moved = session->table.cards[move.card];
        liftCard(session->table.model, move.card);
        moved->toFront();
        closestCard = move.target;
        session->commitMove(moved);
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
