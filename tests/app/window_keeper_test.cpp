// The window's place kept over a restart, through the headless backend's record of what the
// game asked: stored once the window comes to rest (no exit needed), restored at the next start,
// brought back onto a display when kept off every one, left alone when the command line chose
// the window; and F11, which takes it to full screen and back.

#include "support/game_fixture.h"

#include "startup/window_keeper.h"
#include "storage/rows.h"

#include "engine/backend/sdl/key_names.h"

#include <SDL.h>
#include <sqlite3.h>

namespace {

class WindowKeeper : public GameFixture {
  protected:
    // The kept place's rows, straight from the database file as another process would see it.
    std::vector<int> storedPlace() {
        std::vector<int> values;
        sqlite3* handle = nullptr;
        auto file = documents() / DB_NAME;
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(handle,
                               "SELECT Value FROM SETTINGS WHERE ID BETWEEN ? AND ? ORDER BY ID",
                               -1, &statement, nullptr);
            sqlite3_bind_int(statement, 1, SETTINGS_WINDOW_X);
            sqlite3_bind_int(statement, 2, SETTINGS_WINDOW_MAXIMISED);
            while (sqlite3_step(statement) == SQLITE_ROW)
                values.push_back(sqlite3_column_int(statement, 0));
            sqlite3_finalize(statement);
        }
        sqlite3_close(handle);
        return values;
    }
    // The game ends as a closed window ends it, and starts again at the default size.
    void restart(bool windowChosen = false) {
        engine::runtime().sendSystemEvent(engine::SystemEvent::Exit);
        startRuntime(1280, 720);
        runLoadSteps({thisMachine(1280, 720), 42, {}, {}, windowChosen});
    }
    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    // F11 pressed and let go in the window.
    static void pressF11() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event sdl{};
            sdl.type = type;
            sdl.key.keysym.sym = SDLK_F11;
            engine::BackendEvent event;
            event.type = engine::BackendEvent::Type::Key;
            event.key = *engine::keyEventFrom(sdl);
            engine::runtime().deliver(event);
        }
    }
};

TEST_F(WindowKeeper, ThePlaceTheWindowRestedAtComesBackAtTheNextStart) {
    startRuntime(1280, 720);
    launch(thisMachine(1280, 720));
    EXPECT_FALSE(keptWindowPlace()) << "a first start keeps nothing";
    EXPECT_EQ(engine::runtime().windowPlace(), (engine::WindowPlace{320, 180, 1280, 720}));

    // Dragged across and resized: each step is reported, only where it rests is stored.
    for (int x = 0; x <= 100; x += 20) {
        engine::runtime().moveWindow(x, 40);
        advance(50);
    }
    engine::runtime().resize(1100, 700);
    advance(100);
    EXPECT_EQ(storedPlace(), (std::vector<int>{0, 0, 0, 0, 0, 0})) << "still moving";
    advance(500);
    EXPECT_EQ(storedPlace(), (std::vector<int>{100, 40, 1100, 700, 0, 0}))
        << "stored without waiting for the exit, so a crash keeps it";

    restart();
    EXPECT_EQ(engine::runtime().windowPlace(), (engine::WindowPlace{100, 40, 1100, 700}));
    EXPECT_EQ(engine::runtime().content().pixelWidth, 1100) << "laid out for the kept size";

    // Moved once more and closed at once: the exit stores what had no time to rest.
    engine::runtime().moveWindow(200, 90);
    restart();
    EXPECT_EQ(engine::runtime().windowPlace(), (engine::WindowPlace{200, 90, 1100, 700}));

    restart(true);
    EXPECT_EQ(engine::runtime().windowPlace(), (engine::WindowPlace{320, 180, 1280, 720}))
        << "--window wins";
}

TEST_F(WindowKeeper, APlaceOffEveryDisplayComesBackOnOneAndFullScreenStaysFullScreen) {
    startRuntime(1280, 720);
    launch(thisMachine(1280, 720));
    // As a second display to the right, since unplugged, would have left it.
    engine::runtime().placeWindow({2500, 300, 1000, 600, true});
    advance(600);
    restart();
    EXPECT_EQ(engine::runtime().windowPlace(), (engine::WindowPlace{460, 240, 1000, 600, true}));
    EXPECT_EQ(engine::runtime().content().pixelWidth, 1920);
}

TEST_F(WindowKeeper, F11GoesToFullScreenAndBackAndTheStateIsKept) {
    startRuntime(1280, 720);
    launch(thisMachine(1280, 720));
    engine::runtime().moveWindow(100, 40);
    pressF11();
    EXPECT_EQ(engine::runtime().windowPlace(), (engine::WindowPlace{100, 40, 1280, 720, true}));
    EXPECT_EQ(engine::runtime().content().pixelWidth, 1920);
    advance(600);
    restart();
    EXPECT_TRUE(engine::runtime().windowPlace().fullscreen);
    pressF11();
    EXPECT_EQ(engine::runtime().windowPlace(), (engine::WindowPlace{100, 40, 1280, 720}))
        << "back where it was before full screen";
    EXPECT_EQ(engine::runtime().content().pixelWidth, 1280);
}

} // namespace
