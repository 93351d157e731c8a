#pragma once
// The game screen through the real start-up on the headless backend: the main menu's button
// opens a quick game on a fixed deal that the solver wins, and helpers find and touch what the
// screen shows.

// First: its locals would shadow the game's global records declared before it.
#include "support/test_config.h"

#include "game/table_touches.h"
#include "support/game_fixture.h"

#include "app/constants.h"
#include "app/globals.h"
#include "game/deck.h"
#include "game/scoring.h"
#include "screens/game_screen.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/fx/bitmap_text.h"
#include "engine/platform/console.h"
#include "engine/ui/window.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

class GameScreenTest : public GameFixture, public TableTouches {
  protected:
    PlaySession& play() override { return *gameScreen().session(); }

    void SetUp() override {
        GameFixture::SetUp();
        auto [width, height] = screen;
        if (screen != std::pair{960, 640}) startRuntime(width, height);
        config = testConfig(); // no request of the menu's reaches a server a test did not start
        launch(thisMachine(width, height));
        // Leaving a game asks for an interstitial, whose failure on this desktop puts the list of
        // our other games over the next screen; these tests are about the game, and their player
        // has removed the ads.
        shopSettings[SHOP_AD_FREE].value = 1;
        advance(1400); // the start fade
        deck = std::get<protocol::Deck>(protocol::decodeDeck(solver::WON_DEAL));
        fixedQuickDeal = deck;
        static const auto solution = [this] {
            makeDeck();
            setPileFromDeck(deck);
            return *solver::solve(solver::dealtBoard());
        }();
        moves = solution;
    }
    void TearDown() override {
        fixedQuickDeal.reset();
        GameFixture::TearDown();
    }

    static void advance(engine::Millis ms) { engine::runtime().advance(ms); }
    static std::string current() { return engine::scenes().currentName(); }
    static engine::Group& view() { return *engine::scenes().current()->view; }
    static GameScreen& gameScreen() {
        return dynamic_cast<GameScreen&>(*engine::scenes().current());
    }
    // The points and the clock of the game on the screen.
    static Scoring& scoring() { return gameScreen().session()->scoring; }
    static engine::DisplayRef named(const std::string& name) { return view().findByName(name); }
    static void tapOn(const engine::DisplayRef& object) {
        ASSERT_TRUE(object);
        engine::Point p = object->contentPosition();
        engine::runtime().tap(p.x, p.y);
    }
    // The menu button shows only its left half at the right edge.
    static void tapMenuButton() {
        auto button = named("menuButton");
        ASSERT_TRUE(button);
        engine::runtime().tap(Global.screenWidth - 20, button->y);
    }

    // Until the main menu is built and its quick-game button has grown in.
    void waitForMenu() {
        for (int i = 0; i < 40; ++i) {
            auto button = named(BUTTON_QUICK_GAME);
            if (button && button->xScale == 1) return;
            advance(100);
        }
    }
    // The main menu's button, the fade, and the deal to its end.
    void startQuickGame() {
        ASSERT_EQ(current(), SCENE_MAIN_MENU);
        played = 0;
        waitForMenu();
        tapOn(named(BUTTON_QUICK_GAME));
        advance(300);
        ASSERT_EQ(current(), SCENE_GAME);
        advance(4500);
        ASSERT_FALSE(table().model.busy);
    }
    // The deal order on the table: column c's row r holds entry (r - 1) x 8 + c.
    protocol::Deck tableDeal() {
        protocol::Deck dealt{};
        for (int c = 1; c <= 8; ++c)
            for (size_t r = 0; r < table().model.columns[c].size(); ++r)
                dealt[r * 8 + c - 1] = table().model.columns[c][r];
        return dealt;
    }
    // The next `count` moves of the solution.
    void playMoves(size_t count) {
        for (size_t end = std::min(played + count, moves.size()); played < end && !HasFailure();
             ++played)
            playMove(moves[played]);
    }
    // The moves left but the last through touches, then the last one until the fourth king is
    // home.
    void playToTheWin() {
        playMoves(moves.size() - 1 - played);
        ASSERT_FALSE(HasFailure());
        const auto& last = moves.back();
        tap(last.kind == solver::Kind::FreeToHome ? table().cardIn(table().freeCells[last.from + 1])
                                                  : table().topCard(last.from + 1));
        for (int i = 0; i < 200 && !gameScreen().winStarted(); ++i)
            advance(5);
        ASSERT_TRUE(gameScreen().winStarted());
    }

    // Any text or bitmap text with exactly this text, anywhere on the stage.
    static const engine::DisplayObject* findText(const engine::DisplayObject& object,
                                                 const std::string& wanted) {
        if (auto* text = dynamic_cast<const engine::Text*>(&object); text && text->text() == wanted)
            return text;
        if (auto* bitmap = dynamic_cast<const engine::fx::BitmapText*>(&object))
            return bitmap->text() == wanted ? bitmap : nullptr;
        if (auto* group = dynamic_cast<const engine::Group*>(&object))
            for (const auto& child : group->children())
                if (auto* found = findText(*child, wanted)) return found;
        return nullptr;
    }
    // How many table cards lie anywhere under `object`.
    static int tableCardsOn(const engine::DisplayObject& object) {
        if (dynamic_cast<const TableCard*>(&object)) return 1;
        int count = 0;
        if (auto* group = dynamic_cast<const engine::Group*>(&object))
            for (const auto& child : group->children())
                count += tableCardsOn(*child);
        return count;
    }
    static const engine::DisplayObject* onStage(const std::string& wanted) {
        return findText(engine::runtime().stage().root(), wanted);
    }
    static void tapText(const engine::Group& in, const std::string& wanted) {
        auto* object = findText(in, wanted);
        ASSERT_TRUE(object) << wanted;
        engine::Point p = object->contentPosition();
        engine::runtime().tap(p.x, p.y);
    }

    // The result screen shows the game's points, its time as "-T" and the score.
    static void expectResult(int reached, int seconds) {
        EXPECT_EQ(current(), SCENE_DECLARE_OFFLINE);
        EXPECT_EQ(gamePoints, reached);
        EXPECT_EQ(gameTime, seconds);
        for (const std::string& shown : {std::to_string(reached), "-" + std::to_string(seconds),
                                         std::to_string(std::max(0, reached - seconds))})
            EXPECT_TRUE(onStage(shown)) << shown;
    }

    // info[INFO_POINTS] as the database file holds it.
    int storedPoints() const { return storedInfo(INFO_POINTS); }
    // An info row as the database file holds it.
    int storedInfo(int id) const {
        sqlite3* connection = nullptr;
        int value = -1;
        std::string file = (documents() / DB_NAME).string();
        if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(connection, "SELECT Value FROM INFO WHERE ID = ?", -1, &statement,
                               nullptr);
            sqlite3_bind_int(statement, 1, id);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(connection);
        return value;
    }

    std::pair<int, int> screen{960, 640}; // the screen's size in pixels
    protocol::Deck deck{};
    std::vector<solver::Move> moves;
    size_t played = 0;
};

// The game screen started in a window of the size the test is run with, the console quiet.
class GameScreenAtSize : public GameScreenTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        engine::setConsoleSink([](const std::string&) {});
        screen = GetParam();
        GameScreenTest::SetUp();
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        engine::setConsoleSink({});
    }
};
