// What one frame of the win costs at 1920x1080 with the snow falling and four suit bursts going
// on: the effects' own step (particles moving, the caption wobbling) and the whole frame drawn by
// the software renderer, against the same table drawn without them.

#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "app/shop_catalogue.h"
#include "game/effects.h"
#include "game/play_session.h"
#include "storage/rows.h"

#include "engine/backend/canvas.h"
#include "engine/fx/particles.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/platform/random.h"
#include "engine/runtime.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr engine::Millis FRAME_MS = 16;

std::shared_ptr<engine::Group> view;
// The table in its camera, with the suit bursts.
std::optional<PlaySession> game;
Snow snow;

// The won table as the win leaves it, with the effects on it or not.
void buildWonTable(bool effects) {
    static bool started = false;
    if (!started) {
        engine::setFolder(engine::Folder::Resource, BRINDLE_RESOURCE_DIR);
        engine::setConsoleSink([](const std::string&) {});
        started = true;
    }
    std::string error;
    engine::runtime().start({true, WIDTH, HEIGHT}, error);
    buildGlobals(engine::runtime().content());
    registerBitmapFont();
    defineShopCatalogue();
    info[INFO_BACKGROUND] = 3;
    engine::seedRandom(5);
    createBackGroundGame();
    view = engine::runtime().stage().scenes()->add<engine::Group>();
    game.emplace(*view, false, 1);
    auto captions = view->add<engine::Group>();
    setCaptionLayer(captions, game->camera);
    if (!effects) return;
    particleInit();
    snow.init(5, 10, 4, 10000);
    snow.start();
    printFall2("CONGRATULATIONS!", {.yOffset = captionAboveMiddle(153),
                                    .outDelay = CAPTION_STAYS,
                                    .colour = CaptionColour::Green,
                                    .scale = 1.3});
    // Long enough for the flakes to fill the screen.
    engine::runtime().advance(15000);
}

void tearDown() {
    snow.cleanUp();
    game->end();
    game.reset();
    view.reset();
    engine::fx::cleanUpAll();
}

// Keeps all four suits bursting, a new burst as soon as one has ended, and the snow falling
// however long the run.
void keepEmitting() {
    if (auto flakes = engine::fx::findEmitter("snow"); flakes && !flakes->isEmitting())
        flakes->start();
    double w = Global.screenWidth, h = Global.screenHeight;
    for (int suit = 1; suit <= 4; ++suit) {
        auto emitter = engine::fx::findEmitter(std::to_string(suit));
        if (emitter && !emitter->isEmitting())
            particleEmitter(w * suit / 5, h * 0.6, static_cast<Suit>(suit));
    }
}

void BM_EffectsStep(benchmark::State& state) {
    buildWonTable(true);
    for (auto _ : state) {
        keepEmitting();
        engine::runtime().advance(FRAME_MS);
    }
    state.counters["particles"] = engine::fx::particlesAlive();
    tearDown();
}
BENCHMARK(BM_EffectsStep)->Unit(benchmark::kMicrosecond);

// Arg 1: with the effects; 0: the bare table, for comparison.
void BM_FrameDrawn(benchmark::State& state) {
    bool effects = state.range(0) != 0;
    buildWonTable(effects);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        engine::Canvas canvas(renderer);
        canvas.drawTurnedInto(surface);
        auto& rt = engine::runtime();
        canvas.draw(rt.stage(), rt.content()); // loads the pictures once
        for (auto _ : state) {
            if (effects) keepEmitting();
            rt.advance(FRAME_MS);
            canvas.draw(rt.stage(), rt.content());
        }
        state.counters["particles"] = engine::fx::particlesAlive();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    tearDown();
}
BENCHMARK(BM_FrameDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
