// The rate prompt: when it comes, and what its two buttons do.

#include "hub_fixture.h"

#include "app/config.h"
#include "app/flags.h"
#include "screens/rate_prompt.h"
#include "storage/db.h"
#include "storage/mirrors.h"

#include "engine/platform/browser.h"

namespace {

class RateTest : public HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::clearOpenedURLs();
    }
    void TearDown() override {
        myRate::cleanUp();
        isChallange = false;
        HubTest::TearDown();
    }
    static engine::DisplayRef prompt() {
        return engine::runtime().stage().top()->findByName("myRate");
    }
};

TEST_F(RateTest, ThePromptComesAtEveryFifthEntryUntilTheGameIsRated) {
    struct Case {
        int enter, rated;
        bool challenge, shows;
    };
    const Case cases[] = {{5, 0, false, true},  {10, 0, false, true},  {11, 0, false, false},
                          {4, 0, false, false}, {10, 1, false, false}, {10, 0, true, false}};
    for (const auto& c : cases) {
        info[INFO_ENTER] = c.enter;
        info[INFO_RATED] = c.rated;
        isChallange = c.challenge;
        EXPECT_EQ(myRate::maybeShow(), c.shows) << c.enter << " " << c.rated << " " << c.challenge;
        EXPECT_EQ(prompt() != nullptr, c.shows);
        // Counted once more when shown, so the same count never asks twice.
        EXPECT_EQ(info[INFO_ENTER], c.enter + (c.shows ? 1 : 0));
        myRate::cleanUp();
    }
}

TEST_F(RateTest, ThePromptFadesInAndNotNowLeavesTheGameUnrated) {
    myRate::show();
    auto layer = prompt();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->alpha, 0);
    advance(2520);
    EXPECT_EQ(layer->alpha, 1);
    auto& group = static_cast<engine::Group&>(*layer);
    EXPECT_TRUE(hasText(group, "If you like the game, please help us by rating the game and/or "
                               "leaving a comment.\nThank you!"));
    tap(group, "Not now");
    EXPECT_FALSE(prompt());
    EXPECT_EQ(info[INFO_RATED], 0);
    EXPECT_TRUE(engine::openedURLs().empty());
}

// The picture is drawn for 16:9 and stretched to the screen; on this 3:2 one its panel and its
// separator are narrower, and the text and the buttons still stand inside the panel, the text
// left of the separator and the buttons right of it.
TEST_F(RateTest, TheTextAndTheButtonsStayInsideThePicturesPanel) {
    myRate::show();
    advance(2520);
    auto& layer = static_cast<engine::Group&>(*prompt());
    double w = Global.screenWidth, k = w / 1138;
    double panelLeft = w / 2 - 430 * k, panelRight = w / 2 + 430 * k, separator = w / 2 + 75 * k;
    auto span = [](const engine::DisplayObject& object) {
        double x0, y0, x1, y1;
        object.localBounds(x0, y0, x1, y1);
        auto to = object.parent()->worldMatrix();
        return std::pair{to.apply({x0, y0}).x, to.apply({x1, y1}).x};
    };
    auto text = layer.findByName("message");
    ASSERT_TRUE(text);
    auto [textLeft, textRight] = span(*text);
    EXPECT_GT(textLeft, panelLeft);
    EXPECT_LT(textRight, separator);
    for (const char* name : {"Rate the game", "Not now"}) {
        auto button = std::static_pointer_cast<engine::Group>(layer.findByName(name));
        ASSERT_TRUE(button) << name;
        auto [left, right] = span(*button->child(0));
        EXPECT_GT(left, separator) << name;
        EXPECT_LT(right, panelRight) << name;
    }
}

TEST_F(RateTest, RatingOpensTheStoreListingAndIsStored) {
    const std::pair<bool, std::string> editions[] = {{false, "rate_url"}, {true, "rate_url_free"}};
    for (const auto& [free, key] : editions) {
        freeVersion = free;
        info[INFO_RATED] = 0;
        engine::clearOpenedURLs();
        myRate::show();
        advance(500);
        // A touch on the picture around the buttons does nothing.
        engine::runtime().tap(20, 20);
        ASSERT_TRUE(prompt());
        tap(static_cast<engine::Group&>(*prompt()), "Rate the game");
        EXPECT_FALSE(prompt());
        EXPECT_EQ(engine::openedURLs(), std::vector<std::string>{config.get(key)});
        closeDB();
        openDB();
        readInfo();
        EXPECT_EQ(info[INFO_RATED], 1);
    }
}

} // namespace
