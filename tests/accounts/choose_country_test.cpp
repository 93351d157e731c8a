// The country chooser: the list, choosing with and without a connection, and both ways back.

#include "account_screens_fixture.h"

#include "app/country.h"
#include "app/sound.h"

#include "support/display_texts.h"

#include "engine/audio/audio.h"
#include "engine/ui/scroll_view.h"

#include <array>

namespace {

const std::string ID = "17660000000001";

class ChooseCountryTest : public AccountScreens {
  protected:
    void SetUp() override {
        AccountScreens::SetUp();
        registerScreen<ChooseCountry>(SCENE_CHOOSE_COUNTRY);
        createAccount(ID, "ada", "secret");
        me.id = ID;
        me.username = "ada";
        me.session = servertest::sessionOf(ID); // as the sign-up on this device would keep it
        me.loginMethod = 1;
    }
    // In, and the list slid into place.
    void open() {
        go(SCENE_CHOOSE_COUNTRY);
        advance(400);
        EXPECT_TRUE(loadingShown()) << "the overlay covers the list while it slides in";
        advance(1000 + 600);
        EXPECT_FALSE(loadingShown());
    }
    engine::ui::ScrollView& list() {
        for (const auto& child : view().children())
            if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(child.get())) return *scroll;
        throw std::runtime_error("no list");
    }
    // The middle of a country's flag.
    engine::Point flagOf(int id) {
        auto flag = view().findByName("flag " + std::to_string(id));
        EXPECT_TRUE(flag) << id;
        auto p = flag->contentPosition();
        return {p.x + 40, p.y};
    }
};

TEST_F(ChooseCountryTest, ListsEveryCountryInPairsUnderUnknown) {
    // The entries are indexed up to 197, the size itself. An index is not an id: flagOf() takes
    // ids, so the pairs go through country[i].id.
    ASSERT_EQ(country.size(), 197);
    open();
    auto unknown = flagOf(197);
    auto left = flagOf(country[2].id), right = flagOf(country[3].id);
    auto lastLeft = flagOf(country[196].id), lastRight = flagOf(country[197].id);
    EXPECT_DOUBLE_EQ(unknown.x, 960 / 2 - 140 + 40);
    EXPECT_DOUBLE_EQ(unknown.y, 100 + 30);
    EXPECT_DOUBLE_EQ(left.y, 100 + 90);
    EXPECT_DOUBLE_EQ(right.y, left.y);
    EXPECT_DOUBLE_EQ(left.x, 38 + 40);
    EXPECT_DOUBLE_EQ(right.x, 960 / 2 + 38 + 40);
    EXPECT_DOUBLE_EQ(lastRight.y, lastLeft.y);
    // Entries 2 and 3 share the first row and 196 and 197 the last, so the rows between are (196 -
    // 2) / 2 = 97, each 60 high.
    EXPECT_DOUBLE_EQ(lastLeft.y - left.y, 97 * 60);
    EXPECT_TRUE(shows("Choose country"));
    EXPECT_TRUE(shows("tap on flag to choose"));
    EXPECT_TRUE(shows("Afghanistan"));
    // Names never run past their column.
    std::function<void(const engine::Group&)> check = [&](const engine::Group& g) {
        // Width times xScale is the width as drawn, so a name scaled down to fit passes; the .001
        // allows for rounding.
        for (const auto& c : g.children()) {
            if (c->kind() == engine::DisplayObject::Kind::Text)
                EXPECT_LE(c->width * c->xScale, 320.001)
                    << static_cast<const engine::Text&>(*c).text();
            else if (c->kind() == engine::DisplayObject::Kind::Group)
                check(static_cast<const engine::Group&>(*c));
        }
    };
    check(list().content());
}

TEST_F(ChooseCountryTest, AScrolledListIsDrawnOnlyBelowTheHeaderAndTheHintBelowTheTitle) {
    open();
    std::vector<const engine::Text*> words;
    collectTexts(view(), words);
    auto boundsOf = [&](const std::string& text) {
        std::array<double, 4> b{};
        for (const auto* t : words)
            if (t->text() == text) {
                // Both lie in groups at the screen's origin.
                t->localBounds(b[0], b[1], b[2], b[3]);
                return b;
            }
        ADD_FAILURE() << text;
        return b;
    };
    auto title = boundsOf("Choose country"), hint = boundsOf("tap on flag to choose");
    EXPECT_LE(title[3], hint[1]);
    // Offsets that leave rows straddling the window's top and bottom edges.
    for (double offset : {-1013.0, -2500.5, -4000.0}) {
        list().scrollTo(offset, 0);
        int shown = 0;
        for (const auto& row : list().content().children()) {
            if (!row->isVisible) continue;
            double x0, y0, x1, y1;
            row->localBounds(x0, y0, x1, y1);
            const double top = list().y + list().contentY() + y0;
            const double bottom = list().y + list().contentY() + y1;
            EXPECT_GE(top, 100) << offset;
            EXPECT_LE(bottom, Global.screenHeight) << offset;
            ++shown;
        }
        EXPECT_GT(shown, 10) << offset;
    }
}

TEST_F(ChooseCountryTest, ChoosingStoresTheCountryAndGoesOnByTheLoginsAction) {
    struct Case {
        int action;
        std::string scene;
        int board;
    };
    const Case cases[] = {
        {1, SCENE_CHALLENGE_MODE, 0}, {7, SCENE_LEADERBOARD, 2}, {10, SCENE_LEADERBOARD, 3}};
    for (const auto& c : cases) {
        Global.actionAfterLogin = c.action;
        me.country.reset();
        open();
        tapAt(flagOf(158));
        EXPECT_EQ(me.country, 158);
        EXPECT_EQ(savedLogin()["country"], 158) << "written at once";
        ASSERT_TRUE(settle());
        EXPECT_EQ(current(), c.scene);
        if (c.board) {
            EXPECT_EQ(engine::param(Landing::given, "leaderboardID", 0), c.board);
        }
        EXPECT_EQ(ratingRow(ID)[5], 158);
        EXPECT_TRUE(takeAlerts().empty());
    }
}

TEST_F(ChooseCountryTest, ADragOverTheFlagsScrollsAndChoosesNothing) {
    open();
    auto p = flagOf(country[6].id); // a flag in the window, where a finger can reach it
    engine::runtime().touch(engine::TouchPhase::Began, p.x, p.y);
    engine::runtime().touch(engine::TouchPhase::Moved, p.x, p.y - 5);
    engine::runtime().touch(engine::TouchPhase::Moved, p.x, p.y - 200);
    engine::runtime().touch(engine::TouchPhase::Ended, p.x, p.y - 200);
    advance(100);
    EXPECT_LT(list().contentY(), -100);
    EXPECT_FALSE(me.country);
    EXPECT_EQ(current(), SCENE_CHOOSE_COUNTRY);
}

TEST_F(ChooseCountryTest, TheBackKeyLeavesWithoutACountry) {
    open();
    backKey();
    advance(400);
    EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
    EXPECT_FALSE(me.country);
    // Leaving by the key sends nothing to the server, unlike the back button in the next test.
    EXPECT_EQ(engine::httpRequestsInFlight(), 0);
}

TEST_F(ChooseCountryTest, TheBackButtonSoundsOneClickAndSetsUnknownWhenNoCountryIsSet) {
    open();
    auto plays = [] {
        const auto& records = engine::audio().recorded();
        return std::count_if(records.begin(), records.end(), [](const engine::AudioRecord& r) {
            return r.kind == engine::AudioRecord::Kind::Play;
        });
    };
    auto before = plays();
    tapNamed("back", 50);
    EXPECT_EQ(plays() - before, 1);
    EXPECT_EQ(me.country, 197);
    EXPECT_EQ(savedLogin()["country"], 197);
    ASSERT_TRUE(settle());
    EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
    EXPECT_EQ(ratingRow(ID)[5], 197);
}

TEST_F(ChooseCountryTest, WithoutAConnectionNothingIsChosenAndBackTakesTwoPresses) {
    me.country.reset();
    open();
    // Only now, so that the chooser itself opens while connected.
    engine::setForcedOffline(true);
    tapAt(flagOf(158));
    EXPECT_EQ(messageBox(), INFO + " | " + NO_NET + " | " + OK);
    EXPECT_FALSE(me.country);
    closeConfirm();

    tapNamed("back", 50);
    advance(400);
    // The first press finds no country, stores 197 locally and stays; the second finds one set and
    // leaves.
    EXPECT_EQ(me.country, 197) << "kept on the device";
    EXPECT_EQ(savedLogin()["country"], 197);
    EXPECT_EQ(current(), SCENE_CHOOSE_COUNTRY);
    tapNamed("back", 50);
    advance(400);
    EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
}

} // namespace
