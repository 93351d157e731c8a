// What one frame of the leaderboard costs at 1920x1080 while the player drags its list of 20 rows,
// every row with its profile picture, up and down over its whole length, through the real
// start-up and the real screen. Arg 0 is the game's own work for 16 ms of game time (touches,
// the scroll view, timers, tweens); arg 1 adds the whole frame drawn by SDL's software renderer,
// as headless screenshots draw it. Besides the mean, each run gives the median and the worst
// frame (CPU time of the thread).

#include "headless_game.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "online/open_leaderboard.h"
#include "screens/leaderboard.h"
#include "stand_ins.h"
#include "startup/lifecycle.h"
#include "support/server_process.h"

#include "engine/runtime.h"
#include "engine/scene/scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using bench::FRAME_MS;
constexpr int ROWS = 20;

struct Landing : engine::Scene {
    void create(engine::Group&, const engine::SceneParams&) override {}
};

int picturesShown() {
    auto list = engine::scenes().current()->view->findByName("list");
    if (!list) return 0;
    int shown = 0;
    for (const auto& row : static_cast<engine::ui::ScrollView&>(*list).content().children())
        shown += static_cast<engine::Group&>(*row).findByName("facebookPicture") != nullptr;
    return shown;
}

// The score board's top 20 of twenty Facebook players, opened by a player not logged in.
class Board {
  public:
    explicit Board(bool drawn) {
        for (int i = 0; i < ROWS; ++i) {
            std::string id = std::to_string(100 + i);
            server_.post("createUser.php", {{"id", id},
                                            {"player1", "Player " + id},
                                            {"country", std::to_string(1 + i * 7)},
                                            {"fbID", id},
                                            {"pwd", id},
                                            {"fbToken", "good-" + id}});
            server_.post("leaderboardSelect.php", {{"player", id},
                                                   {"type", "1"},
                                                   {"leaderboardID", "2"},
                                                   {"score", std::to_string(50000 - 1000 * i)},
                                                   {"playerName", ""},
                                                   {"world", "1"}});
        }
        startOrResume();
        std::string error;
        config = loadConfig("",
                            {"server_url=http://127.0.0.1:" + std::to_string(server_.port()),
                             "facebook_graph_url=" + graph_.url()},
                            error);
        engine::scenes().reset();
        engine::scenes().registerScene(SCENE_LEADERBOARD,
                                       [] { return std::make_unique<Leaderboard>(); });
        engine::scenes().registerScene(SCENE_MAIN_MENU, [] { return std::make_unique<Landing>(); });
        engine::scenes().gotoScene(SCENE_MAIN_MENU);
        createBackgroudMeni();
        Global.leaderboard = 2;
        openLeaderboard(2);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (picturesShown() < ROWS && std::chrono::steady_clock::now() < end) {
            engine::runtime().advance(FRAME_MS);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::runtime().advance(1000); // the overlay gone, the list at rest
        if (drawn) game_.drawFrames();
    }

    void frame(const std::function<void()>& input) { game_.frame(input); }
    void report(benchmark::State& state) {
        state.counters["pictures"] = picturesShown();
        game_.report(state);
    }

  private:
    lbtest::Graph graph_;
    servertest::ServerProcess server_{{"--facebook-graph-url", graph_.url()}};
    // Last, so that the game is shut down before the servers it talks to.
    bench::HeadlessGame game_{"brindle-bench-leaderboard"};
};

// A finger on the list moving 12 units a frame: strokes the height of the screen, seven of them
// up (the rows pass from the first to the last), then seven down, and so on.
void BM_DragList(benchmark::State& state) {
    constexpr int STROKES_EACH_WAY = 7;
    Board board(state.range(0) != 0);
    double x = Global.screenWidth / 2, top = 160, bottom = Global.screenHeight - 40;
    double y = bottom, step = -12;
    int strokes = 0;
    engine::runtime().touch(engine::TouchPhase::Began, x, y);
    for (auto _ : state) {
        board.frame([&] {
            y += step;
            if (y < top || y > bottom) {
                // Lift the finger and put it down again at the other end, as a player does.
                engine::runtime().touch(engine::TouchPhase::Ended, x, y - step);
                if (++strokes % STROKES_EACH_WAY == 0) step = -step;
                y = step < 0 ? bottom : top;
                engine::runtime().touch(engine::TouchPhase::Began, x, y);
            }
            engine::runtime().touch(engine::TouchPhase::Moved, x, y);
        });
    }
    board.report(state);
}
BENCHMARK(BM_DragList)->Iterations(1200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
