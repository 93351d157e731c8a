// The saved login and where a completed login leads.

#include "support/game_fixture.h"
#include "support/landing.h"

#include "accounts/session.h"
#include "app/constants.h"
#include "app/globals.h"

#include "engine/platform/console.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Checks how the login is written to and read from its file in the documents folder, and to which
// scene afterLogin() leads. The tests work on the globals me and Global, which SetUp resets so
// that no test sees another's player. Some tests save through the code and parse the file; others
// write the file by hand and load it, directly or through a launch or resume. The last one
// replaces the target scenes with Landing, which records the parameters it was given.
class Session : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        keepConsole();
        me = Player{};
        Global = GlobalRecord{};
    }
    std::filesystem::path savedLogin() const { return documents() / "lq_st.txt"; }
    void writeSavedLogin(const std::string& text) const { std::ofstream(savedLogin()) << text; }
};

TEST_F(Session, SavedLoginRestoresTheLoginFieldsOnly) {
    me.username = "ada";
    me.id = "17660000000001";
    me.country = 13;
    me.loginMethod = 1;
    parseSessionTokenSave();
    std::ifstream file(savedLogin());
    auto saved = nlohmann::json::parse(file);
    // Absent fields are left out of the file.
    EXPECT_EQ(
        saved,
        (nlohmann::json{
            {"username", "ada"}, {"id", "17660000000001"}, {"country", 13}, {"loginMethod", 1}}));

    me = Player{};
    // The bankroll is not in the file, so loading has to leave this value as it is.
    me.bankroll = 77;
    parseSessionTokenLoad();
    EXPECT_EQ(me.username, "ada");
    EXPECT_EQ(me.id, "17660000000001");
    EXPECT_FALSE(me.fbID);
    EXPECT_EQ(me.country, 13);
    EXPECT_EQ(me.loginMethod, 1);
    EXPECT_EQ(me.bankroll, 77);
}

TEST_F(Session, SavedLoginReadsNumbersAsIdsAndAnEmptyCountryAsNone) {
    // The id is a JSON number with a fraction part and must come back as the plain digits
    // "10205550001". The empty country must come back as no country rather than as 0.
    writeSavedLogin(R"({"username":"bo","id":10205550001.0,"fbID":"10205550001",)"
                    R"("parse_id":"xK3","country":"","loginMethod":2})");
    parseSessionTokenLoad();
    EXPECT_EQ(me.id, "10205550001");
    EXPECT_EQ(me.fbID, "10205550001");
    EXPECT_EQ(me.parse_id, "xK3");
    EXPECT_FALSE(me.country);
    EXPECT_EQ(me.loginMethod, 2);

    // A file that is not a JSON object changes nothing.
    for (const char* broken : {"{\"username\":", "[1,2]", ""}) {
        writeSavedLogin(broken);
        parseSessionTokenLoad();
        EXPECT_EQ(me.username, "bo") << broken;
    }
}

TEST_F(Session, ALaunchAndAResumeRestoreTheSavedLogin) {
    writeSavedLogin(R"({"username":"ada","id":"17660000000001","country":13,"loginMethod":1})");
    launch();
    EXPECT_EQ(me.username, "ada");
    std::filesystem::remove(savedLogin());
    me.username = "changed";
    engine::runtime().sendSystemEvent(engine::SystemEvent::Resume);
    EXPECT_EQ(me.username, "changed"); // no file: nothing changes
    // Now the file is back, with a name only; the next resume takes it over.
    writeSavedLogin(R"({"username":"bo"})");
    engine::runtime().sendSystemEvent(engine::SystemEvent::Resume);
    EXPECT_EQ(me.username, "bo");
}

TEST_F(Session, AfterLoginSavesAndGoesOnByTheAction) {
    struct Case {
        int action;
        std::optional<int> country;
        std::string scene;
        int leaderboard; // Global.leaderboard afterwards
        int board;       // the board the leaderboard screen was given, 0 for none
    };
    const Case cases[] = {
        {1, 5, SCENE_CHALLENGE_MODE, 0, 0},
        {1, {}, SCENE_CHOOSE_COUNTRY, 0, 0},
        {4, 5, SCENE_LEADERBOARD, 0, 1},
        {4, {}, SCENE_CHOOSE_COUNTRY, 1, 0},
        {7, 5, SCENE_LEADERBOARD, 0, 2},
        {7, {}, SCENE_CHOOSE_COUNTRY, 2, 0},
        {10, 5, SCENE_LEADERBOARD, 0, 3},
        {10, {}, SCENE_CHOOSE_COUNTRY, 3, 0},
        {3, 5, "", 0, 0},
    };
    for (const auto& c : cases) {
        engine::scenes().reset();
        for (const auto& name : {SCENE_CHALLENGE_MODE, SCENE_CHOOSE_COUNTRY, SCENE_LEADERBOARD})
            engine::scenes().registerScene(name, [] { return std::make_unique<Landing>(); });
        std::filesystem::remove(savedLogin());
        Landing::given.clear();
        me.username = "ada";
        me.country = c.country;
        Global.actionAfterLogin = c.action;
        Global.leaderboard = 0;
        afterLogin();
        EXPECT_TRUE(std::filesystem::exists(savedLogin())) << c.action;
        EXPECT_EQ(engine::scenes().currentName(), c.scene) << c.action;
        EXPECT_EQ(Global.leaderboard, c.leaderboard) << c.action;
        EXPECT_EQ(engine::param<int>(Landing::given, "leaderboardID", 0), c.board) << c.action;
        if (c.board) {
            const std::string words[] = {CHALLENGE, "SCORE", "DAILY"};
            EXPECT_EQ(engine::param<std::string>(Landing::given, "title", ""),
                      words[c.board - 1] + " " + LEADERBOARD);
        }
    }
}

} // namespace
