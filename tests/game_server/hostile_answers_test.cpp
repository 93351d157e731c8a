// The screens a player reaches, against a game server that answers what no game server would:
// error statuses, accounts and tokens that cannot be, and sessions it refuses. What was waiting
// (a login, points, the form) stays as it was, and nothing is taken for an answer that is not one.

#include "server_fixture.h"

#include "accounts/easy_text_field.h"
#include "accounts/session.h"
#include "app/constants.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/scene/scene.h"
#include "engine/ui/text_field.h"
#include "engine/ui/window.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using ::testing::Contains;

const std::string LOGIN_ENDPOINT = "loginUser.php";
const std::string VALID_ACCOUNT = R"([["ada","17660000000001",13]])";
const std::string VALID_TOKEN(64, 'a');

class HostileAnswers : public ServerClientTest {
  protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        engine::runtime().advance(600); // the start's fade to the main menu
    }
    static void go(const std::string& scene) {
        ASSERT_TRUE(engine::scenes().gotoScene(scene));
        engine::runtime().advance(100);
        ASSERT_EQ(engine::scenes().currentName(), scene);
    }
    static engine::Group& view() { return *engine::scenes().current()->view; }
    static void tap(const std::string& name) {
        auto object = view().findByName(name);
        ASSERT_TRUE(object) << name;
        double x0, y0, x1, y1;
        object->localBounds(x0, y0, x1, y1);
        auto p = object->parent()->worldMatrix().apply({(x0 + x1) / 2, (y0 + y1) / 2});
        engine::runtime().tap(p.x, p.y);
    }
    static void type(const std::string& field, const std::string& text) {
        auto object = std::dynamic_pointer_cast<easyTextField::Field>(view().findByName(field));
        ASSERT_TRUE(object) << field;
        easyTextField::setKeyboardFocus(object);
        engine::ui::typeText(text);
    }
    // Runs the clock past the overlay's fade, which takes the touches while it lasts.
    static void settleAndFade() {
        settle();
        engine::runtime().advance(600);
    }
    void logInThroughTheForm() {
        go(SCENE_LOGIN);
        type("Username", "ada");
        type("Password", "secret");
        tap("Login");
        settleAndFade();
    }
    std::vector<RecordedRequest> requestsTo(const std::string& endpoint) const {
        std::vector<RecordedRequest> found;
        for (auto& request : server->requests())
            if (request.endpoint == endpoint) found.push_back(request);
        return found;
    }
    std::string messageBox() const {
        auto box = engine::ui::findWindow(MSGBOX);
        if (!box) return "";
        std::vector<std::string> words;
        std::function<void(const engine::Group&)> walk = [&](const engine::Group& group) {
            for (auto& child : group.children()) {
                if (child->kind() == engine::DisplayObject::Kind::Text)
                    words.push_back(static_cast<const engine::Text&>(*child).text());
                else if (child->kind() == engine::DisplayObject::Kind::Group)
                    walk(static_cast<const engine::Group&>(*child));
            }
        };
        walk(*box);
        std::string joined;
        for (auto& word : words)
            joined += (joined.empty() ? "" : " | ") + word;
        return joined;
    }
    bool savedLoginExists() const { return std::filesystem::exists(documents() / "lq_st.txt"); }
};

// A login answer that cannot be is a malformed answer: the form says so and nobody is logged in.
TEST_F(HostileAnswers, ALoginAnswerThatCannotBeLogsNobodyIn) {
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const std::vector<ScriptedReply> replies = {
        {"[[\"" + std::string(400, '9') + "\",1e29,1.79e308]]"},
        {R"([["ada","-2147483649",13]])"},
        {R"([["ada","17660000000001",1.79e308]])"},
        {R"([[{"name":"ada"},"17660000000001",13]])"},
        {deep},
        {VALID_ACCOUNT, 500, {{"X-Session-Token", VALID_TOKEN}}},
        {VALID_ACCOUNT, 200, {{"X-Session-Token", "\xff\xfe" + VALID_TOKEN}}},
        {VALID_ACCOUNT, 200, {{"X-Session-Token", std::string(300, 'a')}}},
    };
    for (const ScriptedReply& reply : replies) {
        SCOPED_TRACE(reply.body.substr(0, 60) + " " + std::to_string(reply.status));
        server->reply(LOGIN_ENDPOINT, reply);
        logInThroughTheForm();
        EXPECT_FALSE(me.username);
        EXPECT_FALSE(me.id);
        EXPECT_FALSE(me.session);
        EXPECT_FALSE(savedLoginExists());
        EXPECT_EQ(engine::scenes().currentName(), SCENE_LOGIN);
        EXPECT_THAT(alertTexts(), Contains("server error"));
        EXPECT_TRUE(view().findByName("Username")->isVisible) << "the form is back";
        engine::runtime().stage().alerts()->removeAll();
    }
    // The same form logs in once the answer is one.
    server->reply(LOGIN_ENDPOINT, {VALID_ACCOUNT, 200, {{"X-Session-Token", VALID_TOKEN}}});
    logInThroughTheForm();
    EXPECT_EQ(me.username, "ada");
    EXPECT_EQ(me.session, VALID_TOKEN);
    EXPECT_TRUE(savedLoginExists());
}

// Tapping the overlay away leaves the request on its way: pressing again sends no second one.
TEST_F(HostileAnswers, AFormSendsOneRequestAtATime) {
    server->replyBy(LOGIN_ENDPOINT, [](const RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return ScriptedReply{"[]"};
    });
    go(SCENE_LOGIN);
    type("Username", "ada");
    type("Password", "secret");
    tap("Login");
    engine::runtime().advance(50);
    ASSERT_FALSE(loadingPage.expired());
    engine::runtime().tap(10, 10); // the overlay goes at a tap
    engine::runtime().advance(600);
    ASSERT_TRUE(loadingPage.expired());
    tap("Login");
    settleAndFade();
    EXPECT_EQ(requestsTo(LOGIN_ENDPOINT).size(), 1u);
    // Once answered, the form sends again.
    engine::runtime().stage().alerts()->removeAll();
    tap("Login");
    settleAndFade();
    EXPECT_EQ(requestsTo(LOGIN_ENDPOINT).size(), 2u);
}

// A refused session in the lobby logs out, says so once, and leads to the login screens, not back
// to a lobby that would go on with nobody.
TEST_F(HostileAnswers, ARefusedSessionInTheLobbyLeadsToTheLogin) {
    logIn();
    server->reply("gameSelect2015.php", {"[]"});
    server->reply("game2015.php", {"e4", 401});
    go(SCENE_CHALLENGE_MODE);
    settleAndFade();
    tap("START GAME");
    settleAndFade();
    EXPECT_FALSE(me.username);
    EXPECT_FALSE(savedLoginExists());
    EXPECT_EQ(messageBox(), LOGIN + " | Please log in again | " + OK);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_LOGIN_MENU);
    EXPECT_TRUE(alertTexts().empty()) << "told once, in the message box";
    EXPECT_EQ(Global.actionAfterLogin, 1);
    // A second refusal, of a request that was on its way, says nothing more.
    closeConfirm();
    sessionRefused();
    EXPECT_EQ(messageBox(), "");
}

// On the country chooser a refused session leads to the login screens too, not on to the lobby,
// and says so only in the message box.
TEST_F(HostileAnswers, ARefusedSessionOnTheCountryChooserLeadsToTheLogin) {
    logIn();
    me.country.reset();
    server->reply("updatePlayerCountry.php", {"e4", 401});
    go(SCENE_CHOOSE_COUNTRY);
    settleAndFade();
    engine::runtime().advance(1000); // the list slides in
    tap("back");
    settleAndFade();
    EXPECT_EQ(requestsTo("updatePlayerCountry.php").size(), 1u);
    EXPECT_FALSE(me.username);
    EXPECT_EQ(messageBox(), LOGIN + " | Please log in again | " + OK);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_LOGIN_MENU);
    EXPECT_TRUE(alertTexts().empty());
}

// Points go with a page only when the answer is a success that reads as a page; anything else
// keeps them for the next visit.
TEST_F(HostileAnswers, PointsStayUnlessAPageTookThem) {
    logIn("17660000000001");
    const std::string rows = R"([[1,"ada",250,"17660000000001","NULL",13]])";
    const std::vector<std::pair<ScriptedReply, std::string>> refused = {
        {{rows, 500}, NETWORK_ERROR},
        {{rows, 404}, NETWORK_ERROR},
        {{R"([[-1,"ada",-5,"-3","NULL",13]])"},
         "The server is currently down.\nPlease try again later."},
    };
    for (const auto& [reply, shown] : refused) {
        SCOPED_TRACE(reply.body + " " + std::to_string(reply.status));
        info[INFO_POINTS] = 555;
        updateInfo();
        server->reply("leaderboardSelect.php", reply);
        go(SCENE_LEADERBOARD);
        settleAndFade();
        EXPECT_EQ(requestsTo("leaderboardSelect.php").back().field("score"), "555");
        readInfo();
        EXPECT_EQ(info[INFO_POINTS], 555);
        EXPECT_THAT(alertTexts(), Contains(shown));
        engine::runtime().stage().alerts()->removeAll();
        go(SCENE_MAIN_MENU);
    }
    server->reply("leaderboardSelect.php", {rows});
    go(SCENE_LEADERBOARD);
    settle();
    readInfo();
    EXPECT_EQ(info[INFO_POINTS], 0);
}

// Logging out ends the session on the server too; whatever that answers, or if nothing does, the
// logout on this device is the same.
TEST_F(HostileAnswers, LoggingOutEndsTheSessionOnTheServerWhateverItAnswers) {
    for (const ScriptedReply& reply :
         {ScriptedReply{"OK"}, ScriptedReply{"e4", 401}, ScriptedReply{"<html>", 500}}) {
        SCOPED_TRACE(reply.body);
        server->clear();
        server->reply("logout.php", reply);
        logIn("p1");
        parseSessionTokenSave();
        parseLogout();
        EXPECT_FALSE(me.username);
        EXPECT_FALSE(me.session);
        EXPECT_FALSE(savedLoginExists());
        settle();
        auto sent = requestsTo("logout.php");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].field("playerID"), "p1");
        EXPECT_EQ(sent[0].authorization, "Bearer token-of-p1");
        EXPECT_TRUE(alertTexts().empty());
        EXPECT_EQ(messageBox(), "");
        EXPECT_FALSE(me.username);
    }
    // With nothing listening the logout is the same, and nothing is sent without a session.
    config.values["server_url"] = "http://127.0.0.1:1/";
    logIn("p1");
    parseLogout();
    settle();
    EXPECT_FALSE(me.username);
    EXPECT_TRUE(alertTexts().empty());
    server->clear();
    config.values["server_url"] = server->url();
    me.id = "p1";
    me.username = "ada";
    parseLogout();
    settle();
    EXPECT_TRUE(server->requests().empty());
}

} // namespace
