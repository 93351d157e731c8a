// The sharing screen and the posting helpers: the icons of this platform, what needs a
// connection, the coins each channel pays, and Facebook's failure on a desktop without it.

#include "shop_fixture.h"
#include "support/landing.h"

#include "accounts/my_facebook.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "screens/social.h"

#include "engine/net/connection.h"
#include "engine/platform/browser.h"
#include "engine/ui/window.h"

#include <cstdlib>
#include <fstream>

namespace {

class SocialTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        if (!engine::isConnected()) GTEST_SKIP() << "sharing needs a network interface up";
        path = std::getenv("PATH") ? std::getenv("PATH") : "";
        bin = folder / "bin";
        std::filesystem::create_directories(bin);
        config.values["game_page"] = "https://brindle.example/";
        config.values["twitter_compose_url"] = "https://twitter.example/intent/tweet";
        engine::clearOpenedURLs();
        engine::scenes().registerScene(SCENE_SOCIAL, [] { return std::make_unique<Social>(); });
        engine::scenes().registerScene(SCENE_MAIN_MENU, [] { return std::make_unique<Landing>(); });
        coinsOn(0);
    }
    void TearDown() override {
        ::setenv("PATH", path.c_str(), 1);
        engine::setForcedOffline(false);
        ShopFixture::TearDown();
    }

    void open() {
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_MAIN_MENU));
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_SOCIAL, {ANIM_FADE, 250, {}}));
        advance(300);
    }
    static engine::Group& view() { return *engine::scenes().current()->view; }
    static void tapIcon(const std::string& picture) {
        auto icon = view().findByName(picture);
        ASSERT_TRUE(icon) << picture;
        tapObject(*icon);
    }
    // The desktop's answer to which program takes sms addresses.
    void smsHandler(const std::string& name) {
        auto script = bin / "xdg-mime";
        std::ofstream(script) << "#!/bin/sh\necho '" << name << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        ::setenv("PATH", bin.c_str(), 1);
    }
    static const engine::Group* alertWith(const std::string& text) {
        for (auto& child : engine::runtime().stage().alerts()->children())
            if (child->kind() == engine::DisplayObject::Kind::Group &&
                findText(static_cast<const engine::Group&>(*child), text))
                return static_cast<const engine::Group*>(child.get());
        return nullptr;
    }
    static bool boxSays(const std::string& title, const std::string& text) {
        auto box = engine::ui::findWindow(MSGBOX);
        return box && findText(*box, title) && findText(*box, text);
    }

    std::string path;
    std::filesystem::path bin;
};

TEST_F(SocialTest, TheDesktopShowsFacebookMailAndTextMessagesButNoTwitter) {
    open();
    EXPECT_TRUE(findText(view(), "Spread the word"));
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
        closeConfirm();
    }
    EXPECT_TRUE(engine::openedURLs().empty());
    EXPECT_TRUE(loadingPage.expired());
    EXPECT_EQ(info[INFO_COINS], 0);
}

TEST_F(SocialTest, FacebookSharesAndPostsEndInItsLoginFailureAndPayNothing) {
    open();
    for (const char* picture : {"images/icons/facebook.png", "images/buttons/fbInvite.png"}) {
        tapIcon(picture);
        EXPECT_FALSE(loadingPage.expired()) << picture; // "Please wait..." while it logs in
        advance(600);
        EXPECT_TRUE(loadingPage.expired()) << picture;
        EXPECT_TRUE(alertWith("Facebook is not available on this desktop.")) << picture;
        engine::runtime().stage().alerts()->removeAll();
    }
    facebookPostPicture("profile.jpg", 20);
    advance(600);
    EXPECT_TRUE(loadingPage.expired());
    EXPECT_TRUE(alertWith("Facebook is not available on this desktop."));
    EXPECT_FALSE(engine::ui::findWindow(MSGBOX)); // no "Success"
    EXPECT_EQ(info[INFO_COINS], 0);
}

TEST_F(SocialTest, TwitterOpensTheComposerWithTheMessageAndPaysNothing) {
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
    EXPECT_TRUE(alertWith(NO_NET + "?"));
    EXPECT_EQ(engine::openedURLs().size(), 1u);
}

} // namespace
