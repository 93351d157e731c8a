// The login through Facebook on the desktop: the login for devices against a stand-in Graph API,
// the check and the account on a real game server that verifies the Facebook token there too.

#include "account_screens_fixture.h"

#include "accounts/facebook_login.h"
#include "accounts/session.h"
#include "support/fake_facebook.h"
#include "support/recording_server.h"

#include "engine/platform/browser.h"
#include "engine/platform/facebook.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

const std::string FB_ID = "10205550001";
constexpr engine::Millis POLL_INTERVAL_MS = 5000;

class FacebookLogin : public AccountScreens {
  protected:
    void SetUp() override {
        AccountScreens::SetUp();
        server = std::make_unique<servertest::ServerProcess>(
            std::vector<std::string>{"--facebook-graph-url", facebook.url()});
        config.values["server_url"] = server->url();
        config.values["facebook_app_id"] = "4242";
        engine::facebook::configure(
            {facebook.url(), facebook.url(), "https://dialog.example/", ""});
        engine::clearOpenedURLs();
        land(SCENE_CHOOSE_COUNTRY);
    }
    void TearDown() override {
        engine::facebook::logout();
        AccountScreens::TearDown();
    }
    // The login menu's Facebook button: the overlay, then the first step.
    void startLogin() {
        showLoading(LOGGING_IN);
        doFacebookFirstLogin();
        ASSERT_TRUE(settle());
    }
    // The code is confirmed in the browser; the next poll takes the login on.
    void confirmAs(std::optional<std::string> name) {
        facebook.confirm(FB_ID, std::move(name));
        advance(POLL_INTERVAL_MS);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(settle()); // the second login, the "me" request, the check, the account
    }

    // Every text of the alerts on screen; they stay open.
    static std::vector<std::string> alertTexts() {
        return texts(*engine::runtime().stage().alerts());
    }
    static const engine::DisplayObject* captionIn(const engine::Group& group,
                                                  const std::string& caption) {
        for (const auto& child : group.children()) {
            if (child->kind() == engine::DisplayObject::Kind::Text &&
                static_cast<const engine::Text&>(*child).text() == caption)
                return child.get();
            if (child->kind() == engine::DisplayObject::Kind::Group)
                if (auto* found = captionIn(static_cast<const engine::Group&>(*child), caption))
                    return found;
        }
        return nullptr;
    }

    FakeFacebook facebook;
};

TEST_F(FacebookLogin, ANewPlayerIsMadeWithTheFacebookIdAsNameWhenTheGraphHasNone) {
    startLogin();
    // The code and the address to open are shown, and the address is opened for the player.
    auto shown = alertTexts();
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [](auto& text) { return text.find("ABCD-1234") != std::string::npos; }),
              shown.end());
    EXPECT_THAT(engine::openedURLs(), ElementsAre("https://login.example/device"));
    advance(POLL_INTERVAL_MS);
    settle();
    EXPECT_GE(facebook.polls(), 1);
    EXPECT_FALSE(me.username) << "nothing goes on while the code is pending";

    confirmAs(std::nullopt);
    EXPECT_EQ(facebook.lastScope(), "") << "a first login asks for no extra permission";
    EXPECT_EQ(me.username, FB_ID);
    EXPECT_EQ(me.id, FB_ID);
    EXPECT_EQ(me.fbID, FB_ID);
    EXPECT_EQ(me.loginMethod, 2);
    ASSERT_TRUE(me.session);
    EXPECT_EQ(me.session->size(), 64u);
    EXPECT_EQ(ratingRow(FB_ID)[4], FB_ID) << "the account's name on the server";
    EXPECT_EQ(current(), SCENE_CHOOSE_COUNTRY) << "a new player chooses a country first";
    EXPECT_EQ(Global.actionAfterLogin, 1);
    EXPECT_EQ(savedLogin()["loginMethod"], 2);
    EXPECT_EQ(savedLogin()["session"], *me.session);
    EXPECT_TRUE(takeAlerts().empty());

    // Logging out a Facebook player logs out of the layer too.
    ASSERT_TRUE(engine::facebook::isLoggedIn());
    parseLogout();
    EXPECT_FALSE(engine::facebook::isLoggedIn());
    EXPECT_FALSE(me.username);
    EXPECT_TRUE(savedLogin().is_null());
}

TEST_F(FacebookLogin, AnExistingPlayerLogsInWithTheServersIdAndCountry) {
    ASSERT_EQ(server
                  ->post("createUser.php", {{"id", FB_ID},
                                            {"player1", "Fay"},
                                            {"country", "13"},
                                            {"fbID", FB_ID},
                                            {"pwd", FB_ID},
                                            {"fbToken", "good-" + FB_ID}})
                  .body,
              "OK");
    Global.actionAfterLogin = 7;
    me.country = 13; // as the player's saved login on this device would have it
    startLogin();
    takeAlerts();
    confirmAs("Fay Doe");
    EXPECT_EQ(me.username, "Fay Doe");
    EXPECT_EQ(me.id, FB_ID);
    EXPECT_FALSE(me.session->empty()) << "the check hands out a session";
    EXPECT_EQ(current(), SCENE_LEADERBOARD);
    // The session acts for the player.
    EXPECT_EQ(server
                  ->postAuthorized(
                      "updatePlayerCountry.php",
                      {{"id", FB_ID}, {"player1", "Fay"}, {"country", "12"}, {"fbID", FB_ID}},
                      "Bearer " + *me.session)
                  .body,
              "OK");
}

TEST_F(FacebookLogin, AGraphFailureLogsOut) {
    facebook.failGraph(true);
    startLogin();
    takeAlerts();
    confirmAs("Fay");
    EXPECT_THAT(takeAlerts(), ElementsAre(ERROR + " (4): Invalid OAuth access token."));
    EXPECT_FALSE(me.username);
    EXPECT_FALSE(engine::facebook::isLoggedIn());
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(savedLogin().is_null());
}

// A check that gets no answer is a failure, not an account: the login ends with the transport
// alert and leaves nobody logged in by half (no name, no Facebook id, no file); so does an account
// creation that gets none.
TEST_F(FacebookLogin, ACheckOrCreationWithoutAnAnswerLeavesNoFacebookPlayer) {
    for (const bool checkFails : {true, false}) {
        SCOPED_TRACE(checkFails ? "check" : "creation");
        RecordingServer stand_in;
        stand_in.reply("checkUser.php",
                       checkFails ? ScriptedReply{"OK", 502} : ScriptedReply{"no"});
        stand_in.reply("createUser.php", {"OK", 500});
        config.values["server_url"] = stand_in.url();
        startLogin();
        takeAlerts();
        confirmAs("Fay");
        std::vector<std::string> sent;
        for (const auto& request : stand_in.requests())
            sent.push_back(request.endpoint);
        const std::vector<std::string> expected =
            checkFails ? std::vector<std::string>{"checkUser.php"}
                       : std::vector<std::string>{"checkUser.php", "createUser.php"};
        EXPECT_EQ(sent, expected);
        EXPECT_THAT(takeAlerts(), ElementsAre("E21: server error"));
        EXPECT_FALSE(me.username);
        EXPECT_FALSE(me.id);
        EXPECT_FALSE(me.fbID);
        EXPECT_FALSE(me.loginMethod);
        EXPECT_FALSE(me.session);
        EXPECT_TRUE(savedLogin().is_null());
        EXPECT_FALSE(loadingShown());
        EXPECT_NE(current(), SCENE_CHOOSE_COUNTRY);
        engine::facebook::logout();
    }
}

TEST_F(FacebookLogin, AnUnreachableFacebookIsToldInWords) {
    // Nothing listens on port 1: the connection is refused before any answer.
    engine::facebook::configure(
        {"http://127.0.0.1:1/", "http://127.0.0.1:1/", "https://dialog.example/", ""});
    startLogin();
    EXPECT_THAT(takeAlerts(),
                ElementsAre(ERROR + " (1): No connection to Facebook. Please try again later."));
    EXPECT_FALSE(loadingShown());
}

TEST_F(FacebookLogin, AnExpiredCodeEndsTheLoginWithTheFirstStepsAlert) {
    startLogin();
    takeAlerts();
    facebook.expireCode();
    advance(POLL_INTERVAL_MS);
    ASSERT_TRUE(settle());
    EXPECT_THAT(takeAlerts(), ElementsAre(ERROR + " (1): The login code has expired."));
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(me.username);
    // No more polls once it has ended.
    int polls = facebook.polls();
    advance(3 * POLL_INTERVAL_MS);
    settle();
    EXPECT_EQ(facebook.polls(), polls);
}

TEST_F(FacebookLogin, CancellingTheCodeRemovesTheOverlayAndNothingElse) {
    startLogin();
    auto layer = engine::runtime().stage().alerts();
    ASSERT_EQ(layer->children().size(), 1u);
    auto* cancel = captionIn(static_cast<const engine::Group&>(*layer->children()[0]), "Cancel");
    ASSERT_TRUE(cancel);
    tapAt(cancel->contentPosition());
    advance(600);
    EXPECT_TRUE(layer->children().empty());
    EXPECT_FALSE(loadingShown());
    facebook.confirm(FB_ID, "Fay");
    advance(2 * POLL_INTERVAL_MS);
    settle();
    EXPECT_FALSE(me.username);
}

TEST_F(FacebookLogin, AGameAccountsLogoutLeavesTheFacebookLoginAlone) {
    startLogin();
    takeAlerts();
    confirmAs("Fay");
    ASSERT_TRUE(engine::facebook::isLoggedIn());
    me = Player{};
    me.username = "ada";
    me.loginMethod = 1;
    parseLogout();
    EXPECT_TRUE(engine::facebook::isLoggedIn());
}

} // namespace
