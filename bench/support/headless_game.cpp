#include "headless_game.h"

#include "app/device.h"
#include "startup/lifecycle.h"
#include "storage/db.h"

#include "engine/backend/canvas.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

namespace bench {

namespace {

constexpr std::uint64_t SEED = 5;

// Counts only time this thread spends on the CPU, so waiting adds nothing; 2 s and 500000 ns give
// 2000.5.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

HeadlessGame::HeadlessGame(const std::string& name, std::optional<protocol::Deck> deal)
    : folder_(std::filesystem::temp_directory_path() / name) {
    // Whatever an earlier run left under the same name goes first, so two games alive at once need
    // different names.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "documents");
    std::filesystem::create_directories(folder_ / "temporary");
    engine::setFolder(engine::Folder::Documents, folder_ / "documents");
    engine::setFolder(engine::Folder::Temporary, folder_ / "temporary");
    engine::setFolder(engine::Folder::Resource, BRINDLE_RESOURCE_DIR);
    engine::setConsoleSink([](const std::string&) {});
    std::string error;
    engine::scenes().reset();
    engine::runtime().start({true, WIDTH, HEIGHT}, error);
    runLoadSteps({thisMachine(WIDTH, HEIGHT), SEED, deal});
}

HeadlessGame::~HeadlessGame() {
    // The canvas was built on the renderer and the renderer draws into the surface, so they go in
    // reverse order of creation.
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    closeDB();
    engine::scenes().reset();
    engine::runtime().shutdown();
    std::filesystem::remove_all(folder_);
}

void HeadlessGame::drawFrames() {
    if (canvas_) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    canvas_ = std::make_unique<engine::Canvas>(renderer_);
    canvas_->drawTurnedInto(surface_);
    draw();
}

void HeadlessGame::draw() {
    auto& rt = engine::runtime();
    if (canvas_) canvas_->draw(rt.stage(), rt.content());
}

void HeadlessGame::frame(const std::function<void()>& input) {
    double start = threadMs();
    if (input) input();
    engine::runtime().advance(FRAME_MS);
    draw();
    frames_.push_back(threadMs() - start);
}

void HeadlessGame::report(benchmark::State& state) {
    if (frames_.empty()) return;
    std::sort(frames_.begin(), frames_.end());
    // With an even count this is the upper of the two middle samples: 1, 2, 3, 9 gives index 2, so
    // 3.
    state.counters["median_ms"] = frames_[frames_.size() / 2];
    state.counters["worst_ms"] = frames_.back();
}

} // namespace bench
