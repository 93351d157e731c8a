// Makes pictures of the account screens as a player sees them, into
// <build>/screenshots/ for a person to look at.

#include "support/game_fixture.h"
#include "support/screenshot_window.h"

#include "accounts/easy_text_field.h"
#include "app/constants.h"
#include "app/globals.h"

#include "engine/platform/console.h"
#include "engine/ui/text_field.h"

namespace {

class AccountScreenshots : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::setConsoleSink([](const std::string&) {});
        const auto& window = screenshotWindow();
        startRuntime(window.width, window.height);
        launch(thisMachine(window.width, window.height));
        engine::runtime().advance(600);
    }
    void TearDown() override {
        engine::setConsoleSink({});
        GameFixture::TearDown();
    }
    static void show(const std::string& scene, engine::Millis wait) {
        ASSERT_TRUE(engine::scenes().gotoScene(scene, {ANIM_FADE, 300, {}}));
        engine::runtime().advance(wait);
    }
    static void capture(const std::string& name) {
        EXPECT_TRUE(engine::runtime().capture(screenshotWindow().file(name + ".png")));
    }
    static void type(const std::string& field, const std::string& text) {
        auto object = std::dynamic_pointer_cast<easyTextField::Field>(
            engine::scenes().current()->view->findByName(field));
        ASSERT_TRUE(object) << field;
        easyTextField::setKeyboardFocus(object);
        engine::ui::typeText(text);
    }
};

TEST_F(AccountScreenshots, LoginMenuAccountFormAndCountryChooser) {
    show(SCENE_LOGIN_MENU, 1500);
    capture("login_menu");
    show(SCENE_CREATE_ACCOUNT, 800);
    type("Username", "Ada Lovelace");
    type("Password", "difference");
    type("Repeat password", "differenc");
    engine::runtime().advance(100);
    capture("create_account");
    me.username = "Ada Lovelace";
    show(SCENE_CHOOSE_COUNTRY, 2200);
    capture("choose_country");
}

} // namespace
