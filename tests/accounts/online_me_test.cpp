// The player profile against a real game server: the rating record, the flag and the way to the
// country chooser, what a custom player is offered, the promotional coins, and a Facebook
// player's picture and post against a stand-in Graph API.

#include "account_screens_fixture.h"

#include "accounts/online_me.h"
#include "app/flags.h"
#include "screens/statistics_screen.h"
#include "storage/game_stats.h"
#include "storage/mirrors.h"
#include "storage/rows.h"
#include "support/display_texts.h"
#include "support/fake_facebook.h"
#include "support/screenshot_window.h"

#include "engine/fx/bitmap_text.h"
#include "engine/platform/facebook.h"

#include <fstream>
#include <iterator>

namespace {

// Opens the profile screen for a player who exists on the game server and checks the rating lines,
// flag, hint, coin offer, Facebook picture and post. SetUp creates the account and fills the
// global player record to match, so open() only has to enter the scene and wait for its requests.
// The player is a custom one unless facebookPlayer() is called before open(). Facebook traffic
// goes to a fake that records picture requests and uploads, which the tests then read back. The
// rating classes are checked apart from this, without a screen.
const std::string ID = "17660000000004";
const std::string FB_ID = "10205550001";

// Binary mode keeps the bytes unchanged on every platform, which matters because pictures are
// compared byte for byte. A file that cannot be opened gives an empty string.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RatingClass, BordersBelongToTheClassAbove) {
    // The pairs 1199 and 1200, 1399 and 1400, 2399 and 2400 hold a border from both sides; the
    // other classes are entered at their lowest rating. 3100 shows that the top class has no upper
    // end in this range.
    const std::pair<int, const char*> cases[] = {{0, "NOVICE"},
                                                 {1199, "NOVICE"},
                                                 {1200, "CLASS D"},
                                                 {1399, "CLASS D"},
                                                 {1400, "CLASS C"},
                                                 {1600, "CLASS B"},
                                                 {1800, "CLASS A"},
                                                 {2000, "EXPERT"},
                                                 {2200, "CANDIDATE MASTER"},
                                                 {2300, "INTERNATIONAL MASTER"},
                                                 {2399, "INTERNATIONAL MASTER"},
                                                 {2400, "GRANDMASTER"},
                                                 {3100, "GRANDMASTER"}};
    for (const auto& [rating, name] : cases)
        EXPECT_EQ(ratingClass(rating), name) << rating;
}

class OnlineMeTest : public AccountScreens {
  protected:
    void SetUp() override {
        AccountScreens::SetUp();
        registerScreen<OnlineMe>(SCENE_ONLINE_ME);
        registerScreen<ChooseCountry>(SCENE_CHOOSE_COUNTRY);
        // The account must exist on the server under the same id that the player record gets next,
        // or the rating request would find no such player.
        createAccount(ID, "grace", "secret");
        me.id = ID;
        me.username = "grace";
        me.session = servertest::sessionOf(ID); // as the sign-up on this device would keep it
        me.loginMethod = 1;
        config.values["facebook_app_id"] = "4242";
        config.values["facebook_graph_url"] = facebook.url();
        // The fake's address goes both into the app's config and into the engine's Facebook layer.
        engine::facebook::configure(
            {facebook.url(), facebook.url(), "https://dialog.example/", ""});
    }
    // The Facebook login is held by the engine, not by this fixture, so it is ended here before
    // the base tears down the rest, and the next test starts logged out.
    void TearDown() override {
        engine::facebook::logout();
        AccountScreens::TearDown();
    }
    // A Facebook player, as the login through Facebook leaves one.
    static void facebookPlayer() {
        // The game server id from SetUp stays in place: the rating still comes from that account,
        // and only the login method and the Facebook id change.
        me.loginMethod = 2;
        me.fbID = FB_ID;
    }
    void open() {
        go(SCENE_ONLINE_ME);
        // Waits for the requests made on entry; the further 400 ms let the transition end.
        ASSERT_TRUE(settle());
        advance(400);
        ASSERT_EQ(current(), SCENE_ONLINE_ME);
    }
    // The three animated lines, top to bottom.
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        // Children of other types are skipped by the cast, so the result holds just the bitmap
        // texts, in the order of the view's children.
        for (const auto& child : view().children())
            if (auto* line = dynamic_cast<engine::fx::BitmapText*>(child.get()))
                out.push_back(line->text());
        return out;
    }
    // False for a hidden object and for a missing one alike. Where a test needs to know that
    // something was never built, it asks findByName() instead.
    static bool visible(const std::string& name) {
        auto object = view().findByName(name);
        return object && object->isVisible;
    }
    static std::string flagPicture() {
        auto flag = std::dynamic_pointer_cast<engine::Image>(view().findByName("flag"));
        return flag ? flag->path : "";
    }
    static void pressNamed(const std::string& name) {
        auto object = view().findByName(name);
        ASSERT_TRUE(object) << name;
        double x0, y0, x1, y1;
        object->localBounds(x0, y0, x1, y1);
        tapAt(object->parent()->worldMatrix().apply({(x0 + x1) / 2, (y0 + y1) / 2}));
    }

    // Constructed with the fixture, so its URL is already there when SetUp() asks for it.
    FakeFacebook facebook;
};

TEST_F(OnlineMeTest, ACustomPlayerWithoutACountryChoosesOneAndComesBack) {
    open();
    // A player without games has the starting record.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"CLASS C", "ELO: 1500", "WIN: 0  LOSS: 0  TIE: 0"}));
    EXPECT_TRUE(shows("grace"));
    // 197 is the picture for a player with no country; it gives way to 158 once that flag is
    // chosen below.
    EXPECT_EQ(flagPicture(), "images/flags/197.jpg");
    EXPECT_TRUE(visible("hint"));
    EXPECT_FALSE(visible("Post to Facebook"));
    EXPECT_FALSE(view().findByName("Post to Twitter")) << "only on Apple's devices";
    EXPECT_FALSE(view().findByName("Get my promo coins"));
    EXPECT_EQ(engine::httpRequestsInFlight(), 0) << "no Facebook picture for a custom player";
    EXPECT_TRUE(takeAlerts().empty());

    pressNamed("hint");
    // 1600 ms for the chooser to become ready for a tap, as in the login tests, and 400 for the
    // transition.
    advance(1600 + 400);
    ASSERT_EQ(current(), SCENE_CHOOSE_COUNTRY);
    auto flag = view().findByName("flag 158");
    auto p = flag->contentPosition();
    tapAt({p.x + 40, p.y});
    ASSERT_TRUE(settle());
    // The chooser leads on to challenge mode and not back to the profile, so the profile has to be
    // opened again to see the new flag.
    ASSERT_EQ(current(), SCENE_CHALLENGE_MODE);

    open();
    EXPECT_EQ(flagPicture(), "images/flags/158.jpg");
    EXPECT_FALSE(view().findByName("hint"));
}

TEST_F(OnlineMeTest, PromotionalCoinsArePaidOnce) {
    // Granted before the screen opens, as the offer depends on what the server answers on entry.
    ASSERT_EQ(server->runSubcommand("grant-coins", {"--player", ID, "--coins", "50"}), 0);
    int before = info[INFO_COINS];
    open();
    ASSERT_TRUE(visible("Get my promo coins"));
    pressNamed("Get my promo coins");
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"Congratulations!: You got 50 coins."});
    EXPECT_EQ(info[INFO_COINS], before + 50);
    // Just after the payment the button may still exist but must not be seen; when the screen is
    // built again it must be missing altogether.
    EXPECT_FALSE(visible("Get my promo coins"));

    // Stored, and not on offer any more.
    readInfo();
    // The value has been read anew from storage, so a sum that was only added in memory would be
    // lost here.
    EXPECT_EQ(info[INFO_COINS], before + 50);
    open();
    EXPECT_FALSE(view().findByName("Get my promo coins"));
}

TEST_F(OnlineMeTest, TheFreeEditionIsOfferedNoPromotionalCoins) {
    ASSERT_EQ(server->runSubcommand("grant-coins", {"--player", ID, "--coins", "50"}), 0);
    // The grant is the same as in the test before, so it is this flag and not a lack of coins that
    // keeps the button away.
    freeVersion = true;
    open();
    EXPECT_FALSE(view().findByName("Get my promo coins"));
}

TEST_F(OnlineMeTest, FailedRatingRequestsAreAlertedOverAnEmptyRecord) {
    struct Case {
        std::string id;
        bool serverUp;
        std::string alert;
    };
    // A running server refuses the malformed id with e1, while a good id with no server gives the
    // network error. The stopped server is not started again, so that case has to come last.
    const Case cases[] = {{"not a player id", true, ERROR + " (e1): " + TRY_AGAIN},
                          {ID, false, ERROR + ": " + NETWORK_ERROR}};
    for (const auto& c : cases) {
        me.id = c.id;
        if (!c.serverUp) server->stop();
        open();
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert});
        // All three lines exist but stay blank; no starting record is made up when the request
        // fails.
        EXPECT_EQ(lines(), (std::vector<std::string>{"", "", ""}));
        EXPECT_TRUE(shows("grace")) << "the screen is built all the same";
    }
}

TEST_F(OnlineMeTest, AFacebookPlayerSeesTheirPictureFromTheGraph) {
    // A flag from the resources serves as the player's picture, because the screen needs an image
    // it can really load.
    auto picture = std::filesystem::path(BRINDLE_RESOURCE_DIR) / "images" / "flags" / "158.jpg";
    facebook.setPicture(bytesOf(picture));
    facebookPlayer();
    open();
    ASSERT_TRUE(settle());
    EXPECT_EQ(facebook.pictureRequests(),
              std::vector<std::string>{"/" + FB_ID + "/picture?width=150&height=150"});
    auto shown = std::dynamic_pointer_cast<engine::Image>(view().findByName("picFB"));
    ASSERT_TRUE(shown);
    // The image is shown from a file, whose content must be exactly what the fake served.
    EXPECT_EQ(bytesOf(shown->path), bytesOf(picture));
    EXPECT_DOUBLE_EQ(shown->x, 195);
    EXPECT_DOUBLE_EQ(shown->y, 180);
    EXPECT_DOUBLE_EQ(shown->width, 110);

    // An id that is not a Facebook id asks for nothing.
    go(SCENE_CHALLENGE_MODE);
    advance(400);
    // The id becomes part of the request path, as the expected request above shows, so this one
    // would change the path itself. The screen was left first so that open() builds it anew.
    me.fbID = "../me";
    open();
    ASSERT_TRUE(settle());
    // Still the one request from the first half of the test.
    EXPECT_EQ(facebook.pictureRequests().size(), 1u);
    EXPECT_FALSE(view().findByName("picFB"));
}

TEST_F(OnlineMeTest, PostToFacebookIsOfferedOnlyWithTheGamesFacebookAppId) {
    facebookPlayer();
    for (const std::string appId : {"", "4242"}) {
        config.values["facebook_app_id"] = appId;
        open();
        ASSERT_TRUE(settle());
        EXPECT_EQ(visible("Post to Facebook"), !appId.empty()) << appId;
        go(SCENE_CHALLENGE_MODE);
        advance(400);
    }
}

TEST_F(OnlineMeTest, PostingCapturesTheProfileWithoutItsControlsAndUploadsIt) {
    facebookPlayer();
    open();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(visible("Post to Facebook"));
    auto temporary = folder / "temporary" / "me.jpg";
    noCoins = false;
    // Starts from no shared coins, so that the reward for this post can be measured as the
    // difference from the balance read next.
    info[INFO_SHARED_COINS] = 0;
    int coins = info[INFO_COINS];
    // Prepares the fake's answer before the button is pressed: the login is to be confirmed as
    // this user.
    facebook.confirm(FB_ID, "Fay");
    pressNamed("Post to Facebook");
    advance(100);
    // At 100 ms the controls are already hidden but the picture is not yet taken. By 600 ms the
    // file exists and the controls are back.
    EXPECT_FALSE(visible("Post to Facebook"));
    EXPECT_FALSE(visible("back"));
    EXPECT_FALSE(visible(INFO2));
    EXPECT_TRUE(visible("flag")) << "everything else stays in the picture";
    EXPECT_FALSE(std::filesystem::exists(temporary));
    advance(500);
    EXPECT_TRUE(std::filesystem::exists(temporary));
    EXPECT_TRUE(visible("Post to Facebook"));
    EXPECT_TRUE(visible("back"));
    EXPECT_TRUE(visible(INFO2));

    // The login asks to publish; the poll after its interval lets the upload go.
    ASSERT_TRUE(settle());
    EXPECT_EQ(facebook.lastScope(), "publish_actions");
    advance(5000);
    ASSERT_TRUE(settle());
    ASSERT_EQ(facebook.uploads().size(), 1u);
    // What was uploaded is the captured file itself, byte for byte.
    EXPECT_EQ(facebook.uploads()[0].file, bytesOf(temporary));
    advance(2000);
    EXPECT_EQ(info[INFO_COINS], coins + 20);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{}) << "the code's alert closed itself";
}

// A picture of a Facebook player's profile with their picture and coins on offer, into
// <build>/screenshots/ for a person to look at.
class OnlineMeScreenshot : public OnlineMeTest {
  protected:
    // Set in the constructor because GoogleTest runs SetUp() only afterwards, so the size is in
    // place before the fixture builds anything with it.
    OnlineMeScreenshot() { screen = {screenshotWindow().width, screenshotWindow().height}; }
};

TEST_F(OnlineMeScreenshot, Profile) {
    ASSERT_EQ(server->runSubcommand("grant-coins", {"--player", ID, "--coins", "50"}), 0);
    facebook.setPicture(
        bytesOf(std::filesystem::path(BRINDLE_RESOURCE_DIR) / "images" / "flags" / "158.jpg"));
    facebookPlayer();
    open();
    ASSERT_TRUE(settle());
    // Gives the animated lines time to come to rest before the picture is taken.
    advance(1000);
    EXPECT_TRUE(engine::runtime().capture(screenshotWindow().file("online_me.png")));
}

// Beside the games on this device, the statistics show the challenges the server keeps, as the
// profile does; none without online play, and a line that says so when the server is away.
TEST_F(OnlineMeTest, TheStatisticsShowTheChallengeRecordTheServerKeeps) {
    registerScreen<StatisticsScreen>(SCENE_STATISTICS);
    for (int deal = 1; deal <= 7; ++deal)
        ASSERT_TRUE(
            recordQuickGame(ID, {.won = true, .score = 100 * deal, .seconds = 300, .deal = deal}));
    auto challenges = [] {
        auto line = std::dynamic_pointer_cast<engine::Text>(view().findByName("challenges"));
        return line ? line->text() : "";
    };
    auto openStatistics = [] {
        go(SCENE_STATISTICS);
        ASSERT_TRUE(settle());
        ASSERT_EQ(current(), SCENE_STATISTICS);
    };
    openStatistics();
    EXPECT_EQ(challenges(), "Challenges   Rating 1500 (CLASS C)   Won 0   Lost 0   Tied 0");
    ContentBox line = contentBox(*view().findByName("challenges"));
    EXPECT_FALSE(line.overlaps(contentBox(*view().findByName("RESET"))));
    for (int deal = 1; deal <= 7; ++deal)
        EXPECT_FALSE(line.overlaps(contentBox(*view().findByName("deal " + std::to_string(deal)))));
    EXPECT_TRUE(line.within(Global.screenWidth, Global.screenHeight));

    noOnline = true;
    openStatistics();
    EXPECT_FALSE(view().findByName("challenges"));
    noOnline = false;

    server->stop();
    openStatistics();
    EXPECT_EQ(challenges(), "Challenges: " + NETWORK_ERROR);
    EXPECT_TRUE(takeAlerts().empty()) << "the statistics are the device's; the line says enough";
}

} // namespace
