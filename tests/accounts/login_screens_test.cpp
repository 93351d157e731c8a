// The login menus and forms against a real game server: the checks, what is sent, and where a
// login or a new account goes.

#include "account_screens_fixture.h"

#include "accounts/create_account.h"
#include "accounts/form_fields.h"
#include "accounts/login_form.h"
#include "accounts/login_menus.h"
#include "app/device.h"
#include "app/flags.h"

#include "engine/ui/text_field.h"

#include <fstream>
#include <sstream>

namespace {

// Drives the login menu, the custom login menu, the login form and the account form by taps, typed
// text and keys, then compares alerts, the current scene, the global player record and the
// server's own answers with what is expected. Each test opens a scene and finds its widgets by
// name in the current view. A refused form raises its alert during the tap itself, while a request
// needs settle() or advanceUntil() before its outcome can be checked. takeAlerts() also empties
// the list, so each check covers only what came since the last one.
const std::string EMPTY = "Error: The passwords/username can not be empty";
const std::string WRONG = "Error: Username and/or password are incorrect.";

class LoginScreens : public AccountScreens {
  protected:
    // The base goes first, because the screens are registered on top of what it sets up. The main
    // menu, challenge mode and leaderboard, where some tests end, are not among the screens
    // registered here.
    void SetUp() override {
        AccountScreens::SetUp();
        registerScreen<LoginMenu>(SCENE_LOGIN_MENU);
        registerScreen<LoginCustom>(SCENE_LOGIN_CUSTOM);
        registerScreen<Login>(SCENE_LOGIN);
        registerScreen<CreateAccount>(SCENE_CREATE_ACCOUNT);
        registerScreen<ChooseCountry>(SCENE_CHOOSE_COUNTRY);
    }
    // The wait lets the transition end before widgets are looked up. A failed ASSERT leaves only
    // this helper, not the calling test; the same holds for type() and press().
    void open(const std::string& scene) {
        go(scene);
        advance(1000);
        ASSERT_EQ(current(), scene);
    }
    // Types into a form's field as the platform's text input does.
    static void type(const std::string& field, const std::string& text) {
        // The cast gives null both for an unknown name and for an object that is not a text field,
        // so one ASSERT covers both.
        auto object = std::dynamic_pointer_cast<easyTextField::Field>(view().findByName(field));
        ASSERT_TRUE(object) << field;
        // Focus has to be set first: typeText() is given no field.
        easyTextField::setKeyboardFocus(object);
        engine::ui::typeText(text);
    }
    static void press(const std::string& button) {
        auto object = view().findByName(button);
        ASSERT_TRUE(object) << button;
        double x0, y0, x1, y1;
        object->localBounds(x0, y0, x1, y1);
        // The middle of the bounds goes through the parent's matrix, so the box is taken to be in
        // the parent's coordinates. Bounds of 10..50 by 20..40 give the point (30, 30) before the
        // matrix is applied.
        auto p = object->parent()->worldMatrix().apply({(x0 + x1) / 2, (y0 + y1) / 2});
        tapAt(p);
    }
    // Looks at the user name field alone and takes it for the whole form. A field that does not
    // exist counts as not shown.
    static bool fieldsShown() {
        auto field = view().findByName("Username");
        return field && field->isVisible;
    }
    // Returns right after the tap, without advancing time, so a caller can still look at the form
    // while its request is running. The fields should be empty beforehand, since they keep earlier
    // text.
    void fillAccountForm(const std::string& name, const std::string& password,
                         const std::string& repeat) {
        type("Username", name);
        type("Password", password);
        type("Repeat password", repeat);
        press("Create");
    }
    std::string serverLogin(const std::string& name, const std::string& password) {
        // Goes round the screens and posts the digest, never the plain password, to learn what the
        // server itself has stored.
        return server->post("loginUser.php", {{"player1", name}, {"pwd", passwordDigest(password)}})
            .body;
    }
};

TEST_F(LoginScreens, MenusLeadToTheFormsAndBack) {
    open(SCENE_LOGIN_MENU);
    EXPECT_TRUE(shows(LOGIN));
    EXPECT_TRUE(shows("No Spam / No activation mail / For this game only"));
    press("custom");
    advance(700);
    EXPECT_EQ(current(), SCENE_LOGIN_CUSTOM);
    EXPECT_TRUE(shows("CUSTOM LOGIN"));
    press("Create new");
    advance(700);
    EXPECT_EQ(current(), SCENE_CREATE_ACCOUNT);
    backKey();
    advance(700);
    EXPECT_EQ(current(), SCENE_LOGIN_CUSTOM);
    press("Login");
    advance(700);
    EXPECT_EQ(current(), SCENE_LOGIN);
    backKey();
    advance(700);
    struct Case {
        bool noFacebook;
        std::string scene;
    };
    // The back key of the custom menu depends on noFacebook: the login menu when it is false, the
    // main menu when it is true. The flag is set before the scene opens, so the screen is built
    // under it.
    for (const Case& c : {Case{false, SCENE_LOGIN_MENU}, Case{true, SCENE_MAIN_MENU}}) {
        noFacebook = c.noFacebook;
        open(SCENE_LOGIN_CUSTOM);
        backKey();
        advance(700);
        EXPECT_EQ(current(), c.scene);
    }
}

TEST_F(LoginScreens, TheAccountFormChecksMismatchBeforeEmptyAndSendsNothing) {
    open(SCENE_CREATE_ACCOUNT);
    struct Case {
        const char *name, *password, *repeat;
        std::string alert;
    };
    const Case cases[] = {{"ada", "", "x", "Error: The passwords do not match!"},
                          {"ada", "abc", "abd", "Error: The passwords do not match!"},
                          {"   ", "abc", "abc", EMPTY},
                          {"ada", "  ", "  ", EMPTY},
                          {"Ada Lovelace of the Difference Engine", "abc", "abc",
                           "Error: The username can have at most 30 characters."}};
    for (const auto& c : cases) {
        for (const char* field : {"Username", "Password", "Repeat password"})
            std::dynamic_pointer_cast<easyTextField::Field>(view().findByName(field))->clear();
        fillAccountForm(c.name, c.password, c.repeat);
        EXPECT_EQ(takeAlerts(), std::vector<std::string>{c.alert}) << c.name << c.password;
        EXPECT_EQ(engine::httpRequestsInFlight(), 0);
        EXPECT_TRUE(fieldsShown());
    }
}

TEST_F(LoginScreens, TabAndShiftTabGoRoundTheFieldsAndReturnInTheLastSendsTheForm) {
    open(SCENE_CREATE_ACCOUNT);
    auto field = [](const std::string& name) {
        return std::dynamic_pointer_cast<easyTextField::Field>(view().findByName(name))->native();
    };
    auto key = [](const std::string& name, bool shift) {
        engine::runtime().key(name, engine::KeyEvent::Phase::Down, shift);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up, shift);
    };
    type("Username", "ada");
    key("tab", false);
    EXPECT_EQ(engine::ui::keyboardFocus(), field("Password"));
    engine::ui::typeText("abc");
    key("tab", false);
    EXPECT_EQ(engine::ui::keyboardFocus(), field("Repeat password"));
    key("tab", false);
    EXPECT_EQ(engine::ui::keyboardFocus(), field("Username")) << "round to the first";
    key("tab", true);
    EXPECT_EQ(engine::ui::keyboardFocus(), field("Repeat password"));
    engine::ui::typeText("abd");
    EXPECT_TRUE(takeAlerts().empty());
    key("enter", false);
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"Error: The passwords do not match!"});
}

TEST_F(LoginScreens, ANewAccountIsMadeWithTheTrimmedNameAndTheDigestThenChoosesACountry) {
    Global.actionAfterLogin = 7; // the chooser comes first all the same
    open(SCENE_CREATE_ACCOUNT);
    // The blanks around the name must be gone in every later check. The ä is outside ASCII, so the
    // typed password and the literal given to serverLogin() agree only if the form keeps its bytes
    // intact.
    fillAccountForm("  bob  ", "pässword", "pässword");
    EXPECT_TRUE(loadingShown());
    EXPECT_FALSE(fieldsShown()) << "hidden while the request runs";
    ASSERT_TRUE(advanceUntil([] { return current() == SCENE_CHOOSE_COUNTRY; }));
    EXPECT_TRUE(takeAlerts().empty());
    EXPECT_EQ(me.username, "bob");
    // An ASSERT and not an EXPECT, because the id is dereferenced below.
    ASSERT_TRUE(me.id);
    EXPECT_EQ(me.id->size(), 14u);
    EXPECT_EQ(me.loginMethod, 1);
    // The device keeps no country at all, while the server's row for the same player, checked
    // next, carries 197 in that place.
    EXPECT_FALSE(me.country);
    // The server knows the account by the trimmed name and the digest of the password.
    EXPECT_EQ(nlohmann::json::parse(serverLogin("bob", "pässword")),
              (nlohmann::json::array({nlohmann::json::array({"bob", *me.id, 197})})));
    std::ifstream file(documents() / "lq_st.txt");
    std::stringstream saved;
    saved << file.rdbuf();
    // Neither the password nor its digest may end up in the saved login.
    EXPECT_EQ(saved.str().find("pässword"), std::string::npos);
    EXPECT_EQ(saved.str().find(passwordDigest("pässword")), std::string::npos);

    // The chooser then goes on by the login's action.
    advance(1600);
    auto flag = view().findByName("flag 158");
    ASSERT_TRUE(flag);
    auto p = flag->contentPosition();
    tapAt({p.x + 40, p.y});
    ASSERT_TRUE(settle());
    EXPECT_EQ(current(), SCENE_LEADERBOARD);
    // Action 7 stands for board 2, and it has survived the detour through the chooser.
    EXPECT_EQ(engine::param(Landing::given, "leaderboardID", 0), 2);
}

TEST_F(LoginScreens, ATakenNameIsReportedAndTheFieldsComeBack) {
    // The account has another password than the one typed below, so the name alone is what makes
    // the server refuse.
    createAccount("17660000000002", "carl", "secret");
    open(SCENE_CREATE_ACCOUNT);
    fillAccountForm("carl", "other", "other");
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"Error: Username already exists."});
    EXPECT_TRUE(fieldsShown());
    EXPECT_FALSE(me.username);
    EXPECT_EQ(current(), SCENE_CREATE_ACCOUNT);
}

TEST_F(LoginScreens, LoginSendsTheNameAsTypedAndGoesOnWithTheServersCountry) {
    // The country is given on the server only; the login has to bring it to the device.
    createAccount("17660000000003", "dora", "secret", "13");
    open(SCENE_LOGIN);
    press("Login");
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{EMPTY});

    type("Username", " dora");
    type("Password", "secret");
    press("Login");
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{WRONG}) << "the blank is part of the name";
    EXPECT_TRUE(fieldsShown());
    EXPECT_FALSE(me.username);

    // Only the name is cleared. The password field still holds "secret" after the failed try, and
    // the second press sends it again.
    std::dynamic_pointer_cast<easyTextField::Field>(view().findByName("Username"))->clear();
    type("Username", "dora");
    press("Login");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(takeAlerts().empty());
    // The account already has a country, so the login skips the chooser.
    EXPECT_EQ(current(), SCENE_CHALLENGE_MODE);
    EXPECT_EQ(me.username, "dora");
    EXPECT_EQ(me.id, "17660000000003");
    EXPECT_EQ(me.country, 13);
    EXPECT_EQ(me.loginMethod, 1);
    EXPECT_EQ(savedLogin()["username"], "dora");
}

TEST_F(LoginScreens, ANamePastedAndAPasswordTypedOverItsSelectionLogIn) {
    createAccount("17660000000003", "dora", "secret", "13");
    open(SCENE_LOGIN);
    auto withCtrl = [](const std::string& name) {
        engine::runtime().key(name, engine::KeyEvent::Phase::Down, false, true);
        engine::runtime().key(name, engine::KeyEvent::Phase::Up, false, true);
    };
    engine::runtime().setClipboardText("dora\n");
    press("Username"); // a click gives the field the keyboard
    withCtrl("v");
    engine::runtime().key("tab", engine::KeyEvent::Phase::Down);
    engine::ui::typeText("secert");
    press("Login");
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{WRONG});

    press("Password");
    withCtrl("a");
    engine::ui::typeText("secret");
    press("Login");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(takeAlerts().empty());
    EXPECT_EQ(me.username, "dora");
}

TEST_F(LoginScreens, WithoutAServerOrAConnectionTheFormSaysWhyAndComesBack) {
    open(SCENE_LOGIN);
    type("Username", "dora");
    type("Password", "secret");
    engine::setForcedOffline(true);
    press("Login");
    // Being offline is noticed during the tap, so the alert is there without settle().
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"Error: " + NO_NET + "?"});
    EXPECT_TRUE(fieldsShown());
    EXPECT_FALSE(loadingShown());
    engine::setForcedOffline(false);

    // The connection counts as up again but nobody answers, so this time the request itself fails
    // and the alert comes only after settle().
    server->stop();
    open(SCENE_CREATE_ACCOUNT);
    fillAccountForm("erin", "pw", "pw");
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"E21: server error"});
    EXPECT_TRUE(fieldsShown());
    EXPECT_FALSE(loadingShown());
}

TEST_F(LoginScreens, WhereThePlatformIsWinTheFormsTypeFromKeysWithTabBetweenFields) {
    // Has to be set before the scene opens, as the fields are built for the platform; here they
    // must come out as fake ones.
    device.platformName = "Win";
    open(SCENE_CREATE_ACCOUNT);
    auto name = std::dynamic_pointer_cast<easyTextField::Field>(view().findByName("Username"));
    ASSERT_TRUE(name && name->fake);
    EXPECT_TRUE(name->isFocus) << "the user name has the keyboard at once";
    // Sends each key down and up with the same shift state and lets 20 ms pass before the next.
    auto keys = [](std::initializer_list<const char*> names, bool shift = false) {
        for (const char* key : names) {
            engine::runtime().key(key, engine::KeyEvent::Phase::Down, shift);
            engine::runtime().key(key, engine::KeyEvent::Phase::Up, shift);
            advance(20);
        }
    };
    keys({"f"}, true);
    keys({"i", "n", "n", "tab", "p", "w", "1", "tab"});
    keys({"p", "w"});
    // Shift turns the last 1 into another character, so the repeat field differs from "pw1" and
    // the form refuses.
    keys({"1"}, true);
    EXPECT_EQ(name->getText(), "Finn");
    press("Create");
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"Error: The passwords do not match!"});
    // Round the ring to the user name and back to the repeat field, and mend it.
    keys({"tab"});
    EXPECT_TRUE(name->isFocus);
    // Shift and tab step backwards, from the first field round to the last. Deleting one character
    // and typing 1 then leaves "pw1" there.
    keys({"tab"}, true);
    keys({"deleteBack", "1"});
    press("Create");
    ASSERT_TRUE(advanceUntil([] { return current() == SCENE_CHOOSE_COUNTRY; }));
    // The seven characters are two brackets, a quote and the name. The rest of the row holds an id
    // the test does not know.
    EXPECT_EQ(serverLogin("Finn", "pw1").substr(0, 7), "[[\"Finn");
}

TEST_F(LoginScreens, EachFormFieldHoldsWhatSuitsIt) {
    struct Case {
        std::string scene, field;
        size_t limit;
    };
    for (const Case& c : {Case{SCENE_LOGIN, "Username", USERNAME_MAX_LENGTH},
                          Case{SCENE_LOGIN, "Password", PASSWORD_MAX_LENGTH},
                          Case{SCENE_CREATE_ACCOUNT, "Username", USERNAME_MAX_LENGTH},
                          Case{SCENE_CREATE_ACCOUNT, "Password", PASSWORD_MAX_LENGTH},
                          Case{SCENE_CREATE_ACCOUNT, "Repeat password", PASSWORD_MAX_LENGTH}}) {
        open(c.scene);
        type(c.field, std::string(5000, 'x'));
        auto field = std::dynamic_pointer_cast<easyTextField::Field>(view().findByName(c.field));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->getText(), std::string(c.limit, 'x')) << c.scene << " " << c.field;
    }
}

} // namespace
