// The sharing screen and the posting helpers: the icons of this platform, what needs a
// connection, the coins each channel pays, and Facebook's share, invitation and picture post
// against a stand-in Graph API on 127.0.0.1, the browser's openings captured.

#include "shop_fixture.h"
#include "support/landing.h"

#include "accounts/my_facebook.h"
#include "app/coins.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "screens/social.h"
#include "support/fake_facebook.h"

#include "engine/net/connection.h"
#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/platform/facebook.h"
#include "engine/platform/folders.h"
#include "engine/ui/window.h"

#include <cstdlib>
#include <fstream>

namespace {

const std::string FB_ID = "10205550001";
// Game time, not real time: `finishLogin` moves the clock this far so that the poll falls due.
constexpr engine::Millis POLL_INTERVAL_MS = 5000;

class SocialTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        if (!engine::isConnected()) GTEST_SKIP() << "sharing needs a network interface up";
        // Kept because `smsHandler` replaces PATH for the whole process; `TearDown` puts it back.
        path = std::getenv("PATH") ? std::getenv("PATH") : "";
        bin = folder / "bin";
        std::filesystem::create_directories(bin);
        config.values["game_page"] = "https://brindle.example/";
        config.values["twitter_compose_url"] = "https://twitter.example/intent/tweet";
        config.values["share_picture"] = "https://brindle.example/icon.png";
        config.values["facebook_app_id"] = "4242";
        // The login and the Graph calls go to the local fake server, while the dialogs get an
        // address of their own that the tests recognise in the opened URLs.
        engine::facebook::configure(
            {facebook.url(), facebook.url(), "https://dialog.example/", ""});
        // The tests count openings and read them by index from 0, so none may be left from an
        // earlier test.
        engine::clearOpenedURLs();
        engine::scenes().registerScene(SCENE_SOCIAL, [] { return std::make_unique<Social>(); });
        engine::scenes().registerScene(SCENE_MAIN_MENU, [] { return std::make_unique<Landing>(); });
        // Starting from zero makes `info[INFO_COINS]` exactly what the sharing paid.
        coinsOn(0);
    }
    // Login, requests and the offline switch belong to the engine and would reach into the next
    // test. The requests are cancelled while the fake server, a member of the fixture, still
    // exists.
    void TearDown() override {
        engine::facebook::logout();
        engine::cancelAllHttpRequests();
        ::setenv("PATH", path.c_str(), 1);
        engine::setForcedOffline(false);
        ShopFixture::TearDown();
    }

    // Passes through the main menu first, so the back key has a scene to return to. The 300 ms
    // outlast the fade, after which the icons can be tapped.
    void open() {
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_MAIN_MENU));
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_SOCIAL, {ANIM_FADE, 250, {}}));
        advance(300);
    }
    static engine::Group& view() { return *engine::scenes().current()->view; }
    // Icons are named after their picture's path. A failed lookup ends only this helper, not the
    // calling test, so the message carries the picture's name.
    static void tapIcon(const std::string& picture) {
        auto icon = view().findByName(picture);
        ASSERT_TRUE(icon) << picture;
        tapObject(*icon);
    }
    // The desktop's answer to which program takes sms addresses.
    void smsHandler(const std::string& name) {
        auto script = bin / "xdg-mime";
        // A script in the place of the real xdg-mime prints the given name. PATH is then cut down
        // to its folder, so the desktop's own program can't be found; the script still runs, as it
        // names its shell by full path and `echo` is built in. An empty name prints a blank line,
        // the answer of a desktop with no handler.
        std::ofstream(script) << "#!/bin/sh\necho '" << name << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", bin.c_str(), 1);
    }
    // Searches the groups lying directly on the alerts layer and returns the one that holds the
    // text, or null. `findText` compares whole strings, so a part of a message doesn't match.
    static const engine::Group* alertWith(const std::string& text) {
        for (auto& child : engine::runtime().stage().alerts()->children())
            if (child->kind() == engine::DisplayObject::Kind::Group &&
                findText(static_cast<const engine::Group&>(*child), text))
                return static_cast<const engine::Group*>(child.get());
        return nullptr;
    }
    // Message boxes are windows found by name, apart from the alerts that `alertWith` searches. A
    // closed box gives false, as does one with only the title or only the text right.
    static bool boxSays(const std::string& title, const std::string& text) {
        auto box = engine::ui::findWindow(MSGBOX);
        return box && findText(*box, title) && findText(*box, text);
    }

    // Frames until the requests in flight are answered, the network answering in real time.
    static bool settle() {
        // Each pass moves the game by 16 ms while the fake server answers in real time. The 2000
        // passes, 32 seconds of game time, keep a lost answer from hanging the test.
        for (int i = 0; i < 2000 && engine::httpRequestsInFlight() > 0; ++i)
            advance(16);
        // Lets what follows an answer play out. A new request begun meanwhile makes the result
        // false.
        advance(600);
        return engine::httpRequestsInFlight() == 0;
    }
    // The login for devices: the code is asked for, then the poll after its interval answers.
    static void finishLogin() {
        // The first wait brings the code, the second the answer to the poll. What the server will
        // say, by `confirm` or `expireCode`, has to be set before this is called.
        ASSERT_TRUE(settle());
        advance(POLL_INTERVAL_MS);
        ASSERT_TRUE(settle());
    }

    std::string path;
    std::filesystem::path bin;
    FakeFacebook facebook;
};

TEST_F(SocialTest, TheDesktopShowsFacebookMailAndTextMessagesButNoTwitter) {
    open();
    EXPECT_TRUE(findText(view(), "Spread the word"));
    // The three icons stand 280 apart around the middle: on a screen 1280 wide they would be at
    // 360, 640 and 920.
    double w = Global.screenWidth, y = Global.screenHeight / 2 + 30;
    const std::vector<std::pair<std::string, double>> icons{
        {"images/icons/facebook.png", w / 2 - 280},
        {"images/icons/email.png", w / 2},
        {"images/icons/sms.png", w / 2 + 280}};
    for (const auto& [picture, x] : icons) {
        auto icon = view().findByName(picture);
        ASSERT_TRUE(icon) << picture;
        EXPECT_DOUBLE_EQ(icon->x, x);
        EXPECT_DOUBLE_EQ(icon->y, y);
    }
    EXPECT_FALSE(view().findByName("images/icons/twitter.png"));
    auto invite = view().findByName("images/buttons/fbInvite.png");
    ASSERT_TRUE(invite);
    EXPECT_DOUBLE_EQ(invite->y, Global.screenHeight - 70);
    engine::runtime().key("back", engine::KeyEvent::Phase::Down);
    engine::runtime().key("back", engine::KeyEvent::Phase::Up);
    advance(300);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
}

TEST_F(SocialTest, AnEmailPaysFiveAsTheComposerOpensEvenWhenDiscarded) {
    open();
    tapIcon("images/icons/email.png");
    ASSERT_EQ(engine::openedURLs().size(), 1u);
    EXPECT_EQ(engine::openedURLs()[0],
              "mailto:?subject=Check%20out%20this%20great%20FreeCell%20solitaire%20game..."
              "&body=Brindle%20Freecell%20Solitaire%3A%20https%3A%2F%2Fbrindle.example%2F");
    // The player never sends it: the coins stay.
    EXPECT_EQ(info[INFO_COINS], 5);
    // Read back from the database, so this also shows that the tally of shared coins was saved and
    // not only changed in memory.
    EXPECT_EQ(storedInfo(INFO_SHARED_COINS), 5);
}

TEST_F(SocialTest, TextMessagesGoToTheDesktopsSmsProgramOrSayThereIsNone) {
    smsHandler("");
    open();
    tapIcon("images/icons/sms.png");
    EXPECT_TRUE(alertWith("SMS is not supported/setup on this device."));
    EXPECT_TRUE(engine::openedURLs().empty());
    EXPECT_EQ(info[INFO_COINS], 0);
    engine::runtime().stage().alerts()->removeAll();

    smsHandler("phone-link.desktop");
    engine::setForcedOffline(true); // text messages need no connection
    tapIcon("images/icons/sms.png");
    ASSERT_EQ(engine::openedURLs().size(), 1u);
    EXPECT_EQ(engine::openedURLs()[0], "sms:?body=Check%20out%20this%20great%20FreeCell%20"
                                       "solitaire%20game...%20https%3A%2F%2Fbrindle.example%2F");
    EXPECT_EQ(info[INFO_COINS], 5);
}

TEST_F(SocialTest, WithoutAConnectionFacebookMailAndTheInvitationOnlySaySo) {
    open();
    engine::setForcedOffline(true);
    for (const char* picture :
         {"images/icons/facebook.png", "images/icons/email.png", "images/buttons/fbInvite.png"}) {
        tapIcon(picture);
        advance(300);
        EXPECT_TRUE(boxSays(ERROR, NO_NET + "?")) << picture;
        // Closed before the next icon is tapped, or the old box would satisfy the next check.
        closeConfirm();
    }
    EXPECT_TRUE(engine::openedURLs().empty());
    EXPECT_TRUE(loadingPage.expired());
    EXPECT_EQ(info[INFO_COINS], 0);
}

TEST_F(SocialTest, WithoutAFacebookAppIdMailAndTextMessagesCloseUp) {
    config.values["facebook_app_id"] = "";
    open();
    double w = Global.screenWidth;
    const std::pair<std::string, double> icons[] = {{"images/icons/email.png", w / 2 - 140},
                                                    {"images/icons/sms.png", w / 2 + 140}};
    for (const auto& [picture, x] : icons) {
        auto icon = view().findByName(picture);
        ASSERT_TRUE(icon) << picture;
        EXPECT_DOUBLE_EQ(icon->x, x);
    }
    EXPECT_FALSE(view().findByName("images/icons/facebook.png"));
    EXPECT_FALSE(view().findByName("images/buttons/fbInvite.png"));
}

TEST_F(SocialTest, WithoutASharePictureThePostCarriesNone) {
    config.values["share_picture"] = "";
    facebook.confirm(FB_ID, "Fay");
    open();
    tapIcon("images/icons/facebook.png");
    finishLogin();
    ASSERT_EQ(engine::openedURLs().size(), 2u);
    EXPECT_EQ(engine::openedURLs()[1].rfind("https://dialog.example/feed?app_id=4242&", 0), 0u);
    EXPECT_EQ(engine::openedURLs()[1].find("picture="), std::string::npos);
}

TEST_F(SocialTest, TheShareAndTheInvitationAskToPublishAndOpenTheirDialogsInTheBrowser) {
    facebook.confirm(FB_ID, "Fay");
    open();
    tapIcon("images/icons/facebook.png");
    EXPECT_FALSE(loadingPage.expired()); // "Please wait..." while it logs in
    finishLogin();
    EXPECT_EQ(facebook.lastScope(), "publish_actions");
    ASSERT_EQ(engine::openedURLs().size(), 2u);
    EXPECT_EQ(engine::openedURLs()[0], "https://login.example/device");
    // The parameters come in alphabetical order and percent-encoded; the caption is a single
    // space, hence `%20`.
    EXPECT_EQ(engine::openedURLs()[1],
              "https://dialog.example/feed?app_id=4242&caption=%20&description=Check%20out%20this"
              "%20great%20FreeCell%20solitaire%20game...&link=https%3A%2F%2Fbrindle.example%2F"
              "&name=Brindle%20Freecell%20Solitaire&picture=https%3A%2F%2Fbrindle.example%2F"
              "icon.png&redirect_uri=https%3A%2F%2Fbrindle.example%2F");
    EXPECT_TRUE(loadingPage.expired());
    EXPECT_EQ(engine::runtime().stage().alerts()->numChildren(), 0) << "the code is gone too";

    // Logged in with the permission, the invitation opens without another code.
    int polls = facebook.polls();
    tapIcon("images/buttons/fbInvite.png");
    advance(600);
    ASSERT_EQ(engine::openedURLs().size(), 3u);
    EXPECT_EQ(engine::openedURLs()[2], "https://dialog.example/apprequests?app_id=4242&message="
                                       "Download%20this%20great%20game%21&title=Invite%20friends");
    // An unchanged count of polls shows that the invitation reused the login instead of starting a
    // new one.
    EXPECT_EQ(facebook.polls(), polls);
    EXPECT_TRUE(loadingPage.expired());
    // The browser never says whether the player posted: nothing is paid for what may not be.
    EXPECT_EQ(info[INFO_COINS], 0);
    EXPECT_EQ(storedInfo(INFO_SHARED_COINS), 0);
}

TEST_F(SocialTest, AFailedLoginSaysWhyAndACancelledOneEndsQuietlyBothPayingNothing) {
    open();
    // Set before the tap, so the first poll already finds the code expired.
    facebook.expireCode();
    tapIcon("images/icons/facebook.png");
    finishLogin();
    EXPECT_TRUE(alertWith("The login code has expired."));
    EXPECT_TRUE(loadingPage.expired());
    engine::runtime().stage().alerts()->removeAll();

    facebookPostPicture("me.jpg", 20);
    // Stops short of the poll: the 600 ms after the answer are well below its 5000 ms interval, so
    // the code is still on screen to be cancelled.
    ASSERT_TRUE(settle());
    auto layer = engine::runtime().stage().alerts();
    // The layer was emptied above, so the single child must be the code's alert, and index 0 below
    // is valid.
    ASSERT_EQ(layer->numChildren(), 1); // the code to enter
    auto* cancel = findText(static_cast<const engine::Group&>(*layer->children()[0]), "Cancel");
    ASSERT_TRUE(cancel);
    tapObject(*cancel);
    advance(600);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(loadingPage.expired());
    // Each of the two attempts opened the login page once, and neither got as far as a dialog.
    EXPECT_EQ(engine::openedURLs().size(), 2u) << "only the two login addresses";
    EXPECT_EQ(info[INFO_COINS], 0);
}

TEST_F(SocialTest, APostedPicturePaysItsCoinsSaysSuccessPastTheCapAndARefusalPaysNothing) {
    // The post is given only a file name and finds the picture in the temporary folder, so the
    // file has to be there first.
    std::ofstream(engine::pathFor("me.jpg", engine::Folder::Temporary)) << "picture bytes";
    facebook.confirm(FB_ID, "Fay");
    facebookPostPicture("me.jpg", 20);
    finishLogin();
    ASSERT_EQ(facebook.uploads().size(), 1u);
    EXPECT_EQ(facebook.uploads()[0].file, "picture bytes");
    EXPECT_EQ(facebook.uploads()[0].token, "good-" + FB_ID);
    EXPECT_EQ(facebook.lastScope(), "publish_actions");
    EXPECT_TRUE(loadingPage.expired());
    // Gives the payment time to arrive before the coins are counted.
    advance(2000);
    EXPECT_EQ(info[INFO_COINS], 20);
    // A post that pays shows no success box; the box appears below, where nothing is paid.
    EXPECT_FALSE(boxSays("Success", "The image has been uploaded to facebook."));

    // Past the cap the post pays nothing and says it succeeded.
    info[INFO_SHARED_COINS] = SHARED_COINS_CAP;
    facebookPostPicture("me.jpg", 20);
    // The login from the first post still holds, so no code or poll is needed here.
    ASSERT_TRUE(settle());
    EXPECT_EQ(facebook.uploads().size(), 2u);
    EXPECT_TRUE(boxSays("Success", "The image has been uploaded to facebook."));
    EXPECT_EQ(info[INFO_COINS], 20);
    closeConfirm();

    facebook.refuseUploads(true);
    // Back under the cap, so that only the refusal can be what keeps the coins from being paid.
    info[INFO_SHARED_COINS] = 0;
    facebookPostPicture("me.jpg", 20);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(alertWith("(#200) The user hasn't authorized the application."));
    EXPECT_FALSE(engine::ui::findWindow(MSGBOX));
    EXPECT_TRUE(loadingPage.expired());
    // The same wait as after the paid post, so a late payment would show up here.
    advance(2000);
    EXPECT_EQ(info[INFO_COINS], 20);
}

TEST_F(SocialTest, TwitterOpensTheComposerWithTheMessageAndPaysNothing) {
    // Called without opening the sharing screen, as the helper needs no scene of its own. The
    // picture's name doesn't appear in the address; only the text and the game's page do.
    twitterShow("profile.jpg", "Check my ELO rating!");
    ASSERT_EQ(engine::openedURLs().size(), 1u);
    EXPECT_EQ(engine::openedURLs()[0], "https://twitter.example/intent/tweet?text=Check%20my%20ELO"
                                       "%20rating%21&url=https%3A%2F%2Fbrindle.example%2F");
    advance(600);
    EXPECT_TRUE(loadingPage.expired());
    EXPECT_EQ(info[INFO_COINS], 0);

    engine::setForcedOffline(true);
    twitterShow("profile.jpg", "Check my ELO rating!");
    advance(600);
    EXPECT_TRUE(loadingPage.expired());
    // This helper reports the missing connection in an alert, where the sharing screen's icons use
    // the message box.
    EXPECT_TRUE(alertWith(NO_NET + "?"));
    EXPECT_EQ(engine::openedURLs().size(), 1u);
}

} // namespace
