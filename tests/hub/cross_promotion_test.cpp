// The list of the maker's other games against a real game server's promotion service.

#include "game_server.h"
#include "hub_fixture.h"

#include "app/config.h"
#include "screens/cross_promotion.h"

#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/ui/scroll_view.h"

namespace {

const std::string FOUR_GAMES = R"json([
 {"title": "Brindle Golf", "desc": "Clear the table", "urlImg": "pictures/golf.png",
  "urlApp": "javascript:alert(1)"},
 {"title": "Brindle Spider", "desc": "Two suits, ten columns", "urlImg": "pictures/spider.png",
  "urlApp": "https://store.example/spider"},
 {"title": "Brindle Hearts", "desc": "No store page yet", "urlImg": "pictures/hearts.png",
  "urlApp": ""},
 {"title": "Brindle Pyramid", "desc": "Pairs of thirteen", "urlImg": "pictures/pyramid.png",
  "urlApp": "https://store.example/pyramid"},
 {"title": "Brindle FreeCell", "desc": "This game", "urlImg": "pictures/freecell.png",
  "urlApp": "https://store.example/freecell", "appID": 1}
])json";

class CrossPromotionTest : public HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::clearOpenedURLs();
    }
    void start(const std::string& games) {
        server = std::make_unique<GameServer>(folder / "server", games);
        config.values["promo_url"] = server->url("/ourGames/ourGames3.php");
        config.values["promo_app_id"] = "1";
    }
    static engine::Group* layer() {
        return static_cast<engine::Group*>(
            engine::runtime().stage().top()->findByName("myCrossPromotion").get());
    }
    static engine::ui::ScrollView& list() {
        return static_cast<engine::ui::ScrollView&>(*layer()->findByName("list"));
    }
    // Runs the clock until the list has its rows (the answer comes in real time).
    static void waitForList() {
        for (int i = 0; i < 200 && engine::httpRequestsInFlight() > 0; ++i)
            advance(50);
        advance(4000); // the logo's drop and the list's reveal
    }

    std::unique_ptr<GameServer> server;
};

TEST_F(CrossPromotionTest, AnEmptyAnswerShowsOnlyTheLogoTheHeadingAndTheBackButton) {
    start("[]");
    myCrossPromotion::show();
    waitForList();
    ASSERT_TRUE(layer());
    EXPECT_EQ(layer()->alpha, 1);
    EXPECT_EQ(list().content().numChildren(), 0);
    EXPECT_TRUE(list().isVisible);
    auto logo = layer()->findByName("logo");
    auto back = layer()->findByName("back");
    ASSERT_TRUE(logo && back);
    EXPECT_EQ(back->xScale, 1);
    // The logo has settled in the top-right corner, the heading at the top.
    EXPECT_NEAR(logo->x, 960 - 80, 0.01);
    EXPECT_NEAR(logo->y, 50, 0.01);
    EXPECT_NEAR(logo->xScale, 0.55, 0.01);
    EXPECT_EQ(texts(*layer()), std::vector<std::string>{"More games by"});
    EXPECT_TRUE(ourGames.empty());

    // Back fades the layer out.
    tap(*back);
    EXPECT_TRUE(layer());
    advance(520);
    EXPECT_FALSE(layer());
}

TEST_F(CrossPromotionTest, TheBackKeyClosesTheListWhereverItShowsAndThenActsForTheScreen) {
    if (!engine::isConnected()) GTEST_SKIP() << "ads start only with a network interface up";
    start("[]");
    land(SCENE_SETTINGS);
    struct Case {
        const char* how;
        std::function<void()> showList;
        std::string screen; // under the list
    };
    const Case cases[] = {
        {"over a screen entered after it",
         [] {
             myCrossPromotion::show();
             go(SCENE_SETTINGS);
         },
         SCENE_SETTINGS},
        // Leaving a game asks for an interstitial, which fails into the list while the menu is
        // still fading in.
        {"after a game",
         [] {
             go(SCENE_GAME);
             go(SCENE_MAIN_MENU);
         },
         SCENE_MAIN_MENU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Landing::backPresses = 0;
        c.showList();
        advance(1000);
        ASSERT_TRUE(layer());
        ASSERT_EQ(current(), c.screen);
        backKey();
        advance(520);
        EXPECT_FALSE(layer());
        EXPECT_EQ(current(), c.screen);
        EXPECT_FALSE(engine::runtime().exitRequested());
        EXPECT_EQ(Landing::backPresses, 0);
        // The key is the screen's again.
        backKey();
        EXPECT_EQ(engine::runtime().exitRequested(), c.screen == SCENE_MAIN_MENU);
        EXPECT_EQ(Landing::backPresses, c.screen == SCENE_SETTINGS ? 1 : 0);
    }
}

TEST_F(CrossPromotionTest, OnlyGamesWithAWebStorePageAreListedAndTheirTilesOpenIt) {
    start(FOUR_GAMES);
    myCrossPromotion::show();
    myCrossPromotion::show(); // one list at a time
    EXPECT_EQ(engine::runtime().stage().top()->numChildren(), 1);
    waitForList();
    // The game itself is left out of its own list, and so is a game whose tile would lead nowhere.
    ASSERT_EQ(ourGames.size(), 2u);
    EXPECT_EQ(ourGames[0].title, "Brindle Spider");
    EXPECT_EQ(ourGames[1].title, "Brindle Pyramid");
    EXPECT_TRUE(hasText(list().content(), "Brindle Spider"));
    EXPECT_TRUE(hasText(list().content(), "Pairs of thirteen"));
    for (const char* hidden : {"Brindle Golf", "Brindle Hearts"})
        EXPECT_FALSE(hasText(list().content(), hidden)) << hidden;
    auto first = list().content().findByName("tile1");
    auto second = list().content().findByName("tile2");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(list().content().findByName("tile3"));
    EXPECT_EQ(first->y, 80);
    EXPECT_EQ(second->y, 230);

    tap(*second);
    tap(*first);
    EXPECT_EQ(engine::openedURLs(), (std::vector<std::string>{"https://store.example/pyramid",
                                                              "https://store.example/spider"}));

    // A drag that starts on a tile scrolls the list and opens nothing.
    auto p = centre(*first);
    engine::runtime().touch(engine::TouchPhase::Began, p.x, p.y);
    engine::runtime().touch(engine::TouchPhase::Moved, p.x, p.y - 30);
    engine::runtime().touch(engine::TouchPhase::Ended, p.x, p.y - 30);
    EXPECT_EQ(engine::openedURLs().size(), 2u);
}

TEST_F(CrossPromotionTest, TheLogoOpensTheMakersSiteOnlyWhenOneIsConfigured) {
    start("[]");
    for (const std::string homepage : {"https://maker.example/", ""}) {
        SCOPED_TRACE(homepage);
        engine::clearOpenedURLs();
        config.values["homepage"] = homepage;
        myCrossPromotion::show();
        waitForList();
        auto logo = layer()->findByName("logo");
        ASSERT_TRUE(logo) << "the list says whose games they are";
        tap(*logo);
        EXPECT_EQ(engine::openedURLs(),
                  homepage.empty() ? std::vector<std::string>{} : std::vector{homepage});
        backKey();
        advance(520);
    }
}

TEST_F(CrossPromotionTest, AnUnusableAnswerLeavesTheListEmpty) {
    const std::pair<std::string, size_t> answers[] = {
        {R"([["a","b","c","d"]])", 1},
        {R"([["a","b","c"]])", 0},
        {R"([["a","b","c",4]])", 0},
        {R"({"title":"a"})", 0},
        {"e1", 0},
        {"", 0},
    };
    for (const auto& [answer, games] : answers)
        EXPECT_EQ(readOurGames(answer).size(), games) << answer;
}

} // namespace
