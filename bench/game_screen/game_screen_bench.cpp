// What one frame of the game screen costs at 1920x1080, through the real start-up and the real
// screen, in three stretches of a quick game: the deal, a run of three cards dragged round in a
// circle, and the win's card fall with the snow and four suit bursts going on. Arg 0 is the
// game's own work for 16 ms of game time (timers, tweens, touches, particles, captions); arg 1
// adds the whole frame drawn by SDL's software renderer, as headless screenshots draw it. Besides
// the mean that the library reports, each run gives the median and the worst frame (CPU time of
// the thread).

#include "headless_game.h"

#include "app/globals.h"
#include "game/card_input.h"
#include "game/effects.h"
#include "game/rules.h"
#include "screens/game_screen.h"

#include "engine/fx/particles.h"
#include "engine/runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

using bench::FRAME_MS;

// Column 1 ends in the run 9 of hearts, 8 of spades, 7 of hearts; the rest in index order.
protocol::Deck runDeal() {
    protocol::Deck deck{};
    std::iota(deck.begin(), deck.end(), 1);
    auto place = [&deck](int position, int cardIndex) {
        std::swap(deck[position - 1], *std::find(deck.begin(), deck.end(), cardIndex));
    };
    place(33, 21); // 9 of hearts
    place(41, 7);  // 8 of spades
    place(49, 19); // 7 of hearts
    return deck;
}

// The game on the screen.
PlaySession& playing() {
    return *dynamic_cast<GameScreen&>(*engine::scenes().current()).session();
}

// The game started straight into a quick game, on a fresh documents folder.
class Game : public bench::HeadlessGame {
  public:
    explicit Game(bool drawn) : HeadlessGame("brindle-bench-game-screen", runDeal()) {
        engine::runtime().sendSystemEvent(engine::SystemEvent::Start);
        if (drawn) drawFrames();
    }
};

// From the start (the 500 ms fade into the game screen) until the last card has landed.
void BM_Deal(benchmark::State& state) {
    Game game(state.range(0) != 0);
    for (auto _ : state)
        game.frame();
    game.report(state);
}
BENCHMARK(BM_Deal)
    ->Iterations((500 + 4200) / FRAME_MS)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The run picked up by its lowest card and carried round a circle over the table.
void BM_DragRun(benchmark::State& state) {
    Game game(state.range(0) != 0);
    engine::runtime().advance(5000);
    const TableState& table = playing().table;
    TableCardRef nine = table.cardOf(table.model.columns[1][4]); // row 5
    engine::Point grab =
        table.group->worldMatrix().apply({nine->x, nine->y - cardSettings.height / 2 + 8});
    engine::runtime().touch(engine::TouchPhase::Began, grab.x, grab.y);
    int step = 0;
    for (auto _ : state) {
        double angle = step++ * 0.05;
        game.frame([&] {
            engine::runtime().touch(engine::TouchPhase::Moved, grab.x + 300 * std::sin(angle),
                                    grab.y - 150 + 150 * std::cos(angle));
        });
    }
    state.counters["carried"] = static_cast<double>(table.model.lifted.cards.size());
    game.report(state);
}
BENCHMARK(BM_DragRun)->Iterations(600)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The win as the fourth king leaves it, from the moment the snow begins: 52 cards falling, the
// flakes, and a burst of every suit whenever the last one has ended.
void BM_CardFallWithSnow(benchmark::State& state) {
    Game game(state.range(0) != 0);
    engine::runtime().advance(5000);
    playing().win.startWinSequence();
    engine::runtime().advance(WIN_SNOW + 2000);
    double w = Global.screenWidth, h = Global.screenHeight;
    for (auto _ : state) {
        game.frame([&] {
            for (int suit = 1; suit <= 4; ++suit) {
                auto emitter = engine::fx::findEmitter(std::to_string(suit));
                if (emitter && !emitter->isEmitting())
                    particleEmitter(w * suit / 5, h * 0.6, static_cast<Suit>(suit));
            }
        });
    }
    state.counters["particles"] = engine::fx::particlesAlive();
    game.report(state);
}
BENCHMARK(BM_CardFallWithSnow)->Iterations(900)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
