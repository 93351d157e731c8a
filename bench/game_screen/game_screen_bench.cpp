// What one frame of the game screen costs at 1920x1080, through the real start-up and the real
// screen, in three stretches of a quick game: the deal, a run of three cards dragged round in a
// circle, and the win's card fall with the snow and four suit bursts going on. Arg 0 is the
// game's own work for 16 ms of game time (timers, tweens, touches, particles, captions); arg 1
// adds the whole frame drawn by SDL's software renderer, as headless screenshots draw it. Besides
// the mean that the library reports, each run gives the median and the worst frame (CPU time of
// the thread).

#include "app/device.h"
#include "app/globals.h"
#include "game/camera.h"
#include "game/card_input.h"
#include "game/effects.h"
#include "game/rules.h"
#include "game/table.h"
#include "game/win_sequence.h"
#include "screens/game_screen.h"
#include "startup/lifecycle.h"
#include "storage/db.h"

#include "engine/backend/canvas.h"
#include "engine/fx/particles.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr engine::Millis FRAME_MS = 16;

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

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The game started straight into a quick game, on a fresh documents folder.
class Game {
  public:
    explicit Game(bool drawn) {
        folder_ = std::filesystem::temp_directory_path() / "brindle-bench-game-screen";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "documents");
        engine::setFolder(engine::Folder::Documents, folder_ / "documents");
        engine::setFolder(engine::Folder::Temporary, folder_);
        engine::setFolder(engine::Folder::Resource, BRINDLE_RESOURCE_DIR);
        engine::setConsoleSink([](const std::string&) {});
        std::string error;
        engine::scenes().reset();
        engine::runtime().start({true, WIDTH, HEIGHT}, error);
        runLoadSteps({thisMachine(WIDTH, HEIGHT), 5, runDeal()});
        engine::runtime().sendSystemEvent(engine::SystemEvent::Start);
        if (!drawn) return;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        canvas_ = std::make_unique<engine::Canvas>(renderer_);
        draw(); // loads the pictures once
    }
    ~Game() {
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        closeDB();
        engine::scenes().reset();
        engine::runtime().shutdown();
        std::filesystem::remove_all(folder_);
    }

    void draw() {
        auto& rt = engine::runtime();
        if (canvas_) canvas_->draw(rt.stage(), rt.content());
    }
    // One frame: what the player does in it, 16 ms of game time, then the picture; its CPU time
    // is kept.
    void frame(const std::function<void()>& input = {}) {
        double start = threadMs();
        if (input) input();
        engine::runtime().advance(FRAME_MS);
        draw();
        frames_.push_back(threadMs() - start);
    }
    void report(benchmark::State& state) {
        std::sort(frames_.begin(), frames_.end());
        if (frames_.empty()) return;
        state.counters["median_ms"] = frames_[frames_.size() / 2];
        state.counters["worst_ms"] = frames_.back();
    }

  private:
    std::filesystem::path folder_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::Canvas> canvas_;
    std::vector<double> frames_;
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
    startWinSequence();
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
