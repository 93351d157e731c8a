#include "support/game_fixture.h"

#include "accounts/session.h"
#include "app/constants.h"
#include "app/flags.h"
#include "app/globals.h"
#include "game/play_session.h"
#include "storage/mirrors.h"
#include "storage/offline_game.h"
#include "storage/rows.h"
#include "storage/saved_data.h"
#include "support/display_texts.h"

#include "engine/backend/sdl/key_names.h"
#include "engine/backend/sdl/window_lifecycle.h"
#include "engine/platform/console.h"

#include <sqlite3.h>

#include <fstream>
#include <sys/stat.h>

namespace {

class Lifecycle : public GameFixture {
  protected:
    // Reads a stored counter straight from the database file.
    int storedInfo(int id) {
        sqlite3* handle = nullptr;
        // Stays -1 when the file cannot be opened or has no such row, which no expected count can
        // match.
        int value = -1;
        auto file = documents() / DB_NAME;
        // Read-only, so a check can neither create a missing database nor change the game's data.
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(handle, "SELECT Value FROM Info WHERE ID = ?", -1, &statement,
                               nullptr);
            sqlite3_bind_int(statement, 1, id);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
            // A statement must be finalized before its connection, or sqlite3_close refuses to
            // close it. The close also runs after a failed open, because SQLite usually hands out
            // a handle even then.
            sqlite3_finalize(statement);
        }
        sqlite3_close(handle);
        return value;
    }
    void send(engine::SystemEvent event) { engine::runtime().sendSystemEvent(event); }
};

TEST_F(Lifecycle, EnterCountsLaunchesAndResumesButNotSuspends) {
    launch();
    EXPECT_EQ(storedInfo(INFO_ENTER), 1);
    send(engine::SystemEvent::Suspend);
    EXPECT_EQ(storedInfo(INFO_ENTER), 1);
    send(engine::SystemEvent::Resume);
    EXPECT_EQ(storedInfo(INFO_ENTER), 2);
    send(engine::SystemEvent::Exit);

    // A second launch of the same installation goes on counting.
    startRuntime(960, 640);
    // The new runtime finds the same documents folder, so the launch adds one to the stored 2.
    launch();
    EXPECT_EQ(storedInfo(INFO_ENTER), 3);
}

TEST_F(Lifecycle, StartGoesToTheFirstScreenWithAFade) {
    launch();
    EXPECT_EQ(engine::scenes().currentName(), startScene());
    EXPECT_TRUE(engine::scenes().inTransition());
    engine::runtime().advance(520); // the first frame after the 500 ms
    EXPECT_FALSE(engine::scenes().inTransition());
    EXPECT_FALSE(isCreateScene);
}

TEST_F(Lifecycle, SuspendWritesTheSavedDataFile) {
    launch();
    // Changed after the launch, so finding false in the file proves that the suspend wrote it.
    world = false;
    send(engine::SystemEvent::Suspend);
    std::ifstream saved(documents() / "data.txt");
    std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json({{"world", false}}));
}

TEST_F(Lifecycle, DefaultBuildOwnsEveryBackgroundAndAMacOwnsTheAdFreeItem) {
    launch(DeviceFacts{false, "Mac OS X", "iMac", 1280, 720});
    EXPECT_TRUE(freeVersion && noRate && noFacebook && noShare && noWall);
    EXPECT_EQ(shopSettings[SHOP_AD_FREE].value, 1);
    for (int item : {SHOP_CUSTOM_BACKGROUND, SHOP_GREEN_CASINO, SHOP_BLUE_CASINO, SHOP_RED_CASINO,
                     SHOP_SALOON, SHOP_SPACE, SHOP_UNDERWATER})
        EXPECT_EQ(shopSettings[item].value, 1) << item;
}

TEST_F(Lifecycle, AnUnusableDatabaseIsSetAsideAndTheGameStillStores) {
    {
        // The enclosing block closes the stream, so the garbage is on disk before the launch opens
        // the database.
        std::ofstream garbage(documents() / DB_NAME, std::ios::binary);
        garbage << "this is not a database at all, and never was";
    }
    std::vector<std::string> lines;
    engine::setConsoleSink([&](const std::string& line) { lines.push_back(line); });
    launch();
    // The sink holds a reference to the local lines, so it must go before the test ends.
    engine::setConsoleSink({});
    // The replacement database starts counting afresh, with this launch as the first.
    EXPECT_EQ(storedInfo(INFO_ENTER), 1);
    int asideFiles = 0;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    for (auto& entry : std::filesystem::directory_iterator(documents()))
        if (entry.path().filename().string().rfind(DB_NAME + ".broken-", 0) == 0) ++asideFiles;
    EXPECT_EQ(asideFiles, 1);
    EXPECT_FALSE(lines.empty());
}

TEST_F(Lifecycle, OnlyAWindowsReturnFromMinimisedIsAResume) {
    launch();
    engine::WindowLifecycle window;
    // Most of the window events here have no meaning for the game; onWindowEvent then returns
    // nothing and nothing is sent.
    auto windowEvent = [&](Uint8 event) {
        if (auto system = window.onWindowEvent(event)) send(*system);
    };
    windowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(storedInfo(INFO_ENTER), 1);
    // The restore after this counts as a resume, because the window was minimised. The maximise
    // and restore that follow must not count again, so the total is 2.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(storedInfo(INFO_ENTER), 2);
    // A maximised window comes back from the task bar maximised.
    windowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    EXPECT_EQ(storedInfo(INFO_ENTER), 3);
}

TEST_F(Lifecycle, EscapeIsTheBackKeyOnTheDesktop) {
    launch();
    // Outlasts the 500 ms fade. While the screen is still being built, the back key would be
    // swallowed without doing anything.
    engine::runtime().advance(600);
    // Escape as the window reports it, through the key mapping to the key listeners.
    auto escape = [](Uint32 type) {
        // Zeroed, so the fields not set below, such as the modifier keys, read as not pressed.
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = SDLK_ESCAPE;
        auto key = engine::keyEventFrom(event);
        // False when the mapping knows no such key as well as when no listener takes it.
        return key && engine::runtime().key(key->keyName, key->phase, key->isShiftDown);
    };
    // The start screen quits on back; a press and release asks the loop to stop.
    EXPECT_TRUE(escape(SDL_KEYDOWN));
    EXPECT_FALSE(engine::runtime().exitRequested());
    EXPECT_TRUE(escape(SDL_KEYUP));
    EXPECT_TRUE(engine::runtime().exitRequested());
}

TEST_F(Lifecycle, TheMarginsFollowTheWindowWhenItIsResized) {
    startRuntime(1280, 720);
    launch(thisMachine(1280, 720));
    EXPECT_EQ(Global.screenWidth, 1138);
    EXPECT_EQ(Global.screenHeight, 640);
    EXPECT_NEAR(Global.visakY, 0, 0.1); // 1138 is 640 x 16:9 rounded up
    // Taller: bands above and below. The content keeps its size, so the screen keeps its layout.
    engine::runtime().resize(1280, 1024);
    double scale = 1280.0 / 1138;
    EXPECT_EQ(Global.screenWidth, 1138);
    EXPECT_EQ(Global.screenHeight, 640);
    EXPECT_EQ(Global.visakX, 0);
    // In numbers: the scale is about 1.125, the content about 720 pixels high, so 304 remain, 152
    // on each side. Divided by the scale, that is about 135 content units.
    EXPECT_DOUBLE_EQ(Global.visakY, (1024 - 640 * scale) / 2 / scale);
    // Wider: bands left and right.
    engine::runtime().resize(2560, 720);
    // Here the height sets the scale, 720 / 640 = 1.125. The content is 1280.25 pixels wide, which
    // leaves about 640 on each side, or 569 content units.
    EXPECT_DOUBLE_EQ(Global.visakX, (2560 - 1138 * (720.0 / 640)) / 2 / (720.0 / 640));
    EXPECT_DOUBLE_EQ(Global.visakY, 0);
}

// Stands in for the game screen with a fixed 120 points, so a rewritten record can be told from
// the 0 it was stored with.
class StandInGameScreen : public engine::Scene, public PlayingScene {
  public:
    void create(engine::Group&, const engine::SceneParams&) override {}
    int pointsSoFar() const override { return 120; }
};

TEST_F(Lifecycle, SuspendRewritesTheRunningChallengesRecordOnly) {
    launch();
    engine::scenes().registerScene(SCENE_GAME,
                                   [] { return std::make_unique<StandInGameScreen>(); });
    insertOfflineGame(77, "12345", 0, 0, 1, 9);
    me.gameID = 77;

    // Three suspends follow, and only the last meets both conditions, a challenge and the game
    // screen showing. The first two each lack one and must leave the score at 0.
    isChallange = false; // a quick game
    engine::scenes().gotoScene(SCENE_GAME);
    send(engine::SystemEvent::Suspend);
    EXPECT_EQ(getOfflineGame().at(0).score, 0);

    isChallange = true;
    engine::scenes().gotoScene(startScene()); // any other screen
    send(engine::SystemEvent::Suspend);
    EXPECT_EQ(getOfflineGame().at(0).score, 0);

    engine::scenes().gotoScene(SCENE_GAME);
    send(engine::SystemEvent::Suspend);
    // Still one record: the suspend rewrites it and does not add another.
    ASSERT_EQ(getOfflineGame().size(), 1u);
    EXPECT_EQ(getOfflineGame()[0].score, 120);
    EXPECT_EQ(getOfflineGame()[0].hands, 0);
    // A global, so it is put back for the tests that follow.
    isChallange = false;
}

TEST_F(Lifecycle, AFileTooLargeForWhatItHoldsIsNotReadAtStart) {
    // Each file is what it should be but for a padding that takes it past its bound: read, it
    // would change what the start shows.
    std::string padding(100 * 1024, ' ');
    struct Case {
        std::string file, text;
    };
    const Case files[] = {{"lq_st.txt", R"({"username":"dora","id":"17","loginMethod":1})"},
                          {"data.txt", R"({"world":false})"}};
    me = {};
    world.reset();
    for (const Case& c : files)
        std::ofstream(documents() / c.file, std::ios::binary) << c.text + padding;
    launch();
    EXPECT_FALSE(me.username);
    EXPECT_FALSE(world);

    // At their own size the same files are read.
    for (const Case& c : files)
        std::ofstream(documents() / c.file, std::ios::binary) << c.text;
    parseSessionTokenLoad();
    loadData();
    EXPECT_EQ(me.username, "dora");
    EXPECT_EQ(world, false);
}

TEST_F(Lifecycle, WhatTheGameStoresIsThePlayersAlone) {
    launch();
    me.username = "dora", me.id = "17", me.session = "token";
    parseSessionTokenSave();
    send(engine::SystemEvent::Suspend);
    for (const char* file : {"lq_st.txt", "data.txt", DB_NAME.c_str()}) {
        struct stat info {};
        ASSERT_EQ(::stat((documents() / file).c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

// Runs statements on the database file before the game opens it.
void editDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
}

// The words of each alert shown, title and message.
std::vector<std::string> alertsShown() {
    std::vector<std::string> shown;
    for (const auto& alert : engine::runtime().stage().alerts()->children()) {
        std::vector<const engine::Text*> texts;
        collectTexts(static_cast<const engine::Group&>(*alert), texts);
        std::string words;
        for (auto* text : texts)
            words += text->text() + "|";
        shown.push_back(words);
    }
    return shown;
}

TEST_F(Lifecycle, ADatabaseTheGameCannotWriteIsSaidOnceWithItsReason) {
    struct Case {
        const char* blocked; // a folder where the game needs a file
        const char* reason;
    };
    for (const Case& c : {Case{"freecell.sqlite", "cannot be opened"},
                          Case{"freecell.sqlite-journal", "disk I/O error"}}) {
        SCOPED_TRACE(c.blocked);
        std::filesystem::remove_all(documents());
        std::filesystem::create_directories(documents() / c.blocked);
        keepConsole();
        launch();
        engine::runtime().advance(1000);
        // Each change the player makes is written back, and fails.
        for (int change = 1; change <= 2; ++change) {
            info[INFO_COINS] += change;
            updateInfo();
        }
        engine::runtime().advance(500);
        auto alerts = alertsShown();
        ASSERT_EQ(alerts.size(), 1u) << ::testing::PrintToString(console);
        EXPECT_NE(alerts[0].find(STORE_FAILURE_TITLE), std::string::npos) << alerts[0];
        EXPECT_NE(alerts[0].find(c.reason), std::string::npos) << alerts[0];
        engine::runtime().stage().alerts()->removeAll();
        closeDB();
        engine::scenes().reset();
        startRuntime(960, 640);
    }
}

TEST_F(Lifecycle, MissingSettingsAndInfoRowsArePutBackAndTheRowsThereKept) {
    std::filesystem::copy_file(std::filesystem::path(BRINDLE_RESOURCE_DIR) / DB_INIT,
                               documents() / DB_NAME);
    editDatabase(documents() / DB_NAME, "UPDATE SETTINGS SET Value = 1 WHERE ID = 1;"
                                        "DELETE FROM SETTINGS WHERE ID > 2;"
                                        "UPDATE INFO SET Value = 250 WHERE ID = 3;"
                                        "DELETE FROM INFO WHERE ID IN (2, 7, 16);");
    launch();
    EXPECT_EQ(settings[SETTINGS_MUTE_ALL], 1);
    EXPECT_EQ(settings[SETTINGS_CARD_PRECISION], 70);
    EXPECT_EQ(info[INFO_COINS], 250);
    EXPECT_EQ(info[INFO_BACKGROUND], 3);
    EXPECT_EQ(info[INFO_POINTS], 0);
    // And what changes is stored.
    settings[SETTINGS_CARD_PRECISION] = 40;
    updateSettings();
    info[INFO_POINTS] = 900;
    updateInfo();
    EXPECT_EQ(storedInfo(INFO_POINTS), 900);
    sqlite3* handle = nullptr;
    sqlite3_open_v2((documents() / DB_NAME).c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT COUNT(*), SUM(Value) FROM SETTINGS", -1, &statement,
                       nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Mute all, the precision just stored, and the winnable-only and undo switches as first
    // filled; no window place kept yet.
    EXPECT_EQ(sqlite3_column_int(statement, 0), 14);
    EXPECT_EQ(sqlite3_column_int(statement, 1), 1 + 40 + 1 + 1);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
}

} // namespace
