#pragma once
// The game as the screen benchmarks run it: through the real start-up, headless at 1920x1080 on
// a fresh folder of its own, each frame timed in CPU time of the thread and, when asked, drawn by
// SDL's software renderer into an offscreen surface, as headless screenshots draw it.

#include "protocol/deck_text.h"

#include "engine/anim/clock.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Canvas;
}

namespace bench {

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr engine::Millis FRAME_MS = 16;

class HeadlessGame {
  public:
    // Runs the load steps with a fixed seed; with `deal`, the start goes straight into a quick
    // game of that deal. The folder is named `name`, under the system's temporary folder.
    explicit HeadlessGame(const std::string& name, std::optional<protocol::Deck> deal = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Every frame from now on is drawn as well; this first drawing loads the pictures.
    void drawFrames();
    // One frame: what the player does in it, FRAME_MS of game time, then the picture.
    void frame(const std::function<void()>& input = {});
    // The median and the worst frame, as the counters "median_ms" and "worst_ms".
    void report(benchmark::State& state);

  private:
    void draw();

    std::filesystem::path folder_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::Canvas> canvas_;
    std::vector<double> frames_;
};

} // namespace bench
