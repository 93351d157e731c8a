// Makes pictures of the account screens as a player sees them, into
// <build>/screenshots/ for a person to look at.

#include "support/screenshot_fixture.h"

#include "accounts/easy_text_field.h"
#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"

#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"

namespace {

// Walks through the login menu, the account form and the country chooser and captures each one
// after a wait that outlasts the 300 ms fade, checking only that the scenes open and the fields
// exist.
class AccountScreenshots : public ScreenshotFixture {
  protected:
    static void show(const std::string& scene, engine::Millis wait) {
        ASSERT_TRUE(engine::scenes().gotoScene(scene, {ANIM_FADE, 300, {}}));
        engine::runtime().advance(wait);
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
    config.values["facebook_app_id"] = "4242"; // the Facebook login too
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
    // Scrolled so rows straddle the header's edge.
    for (const auto& child : engine::scenes().current()->view->children())
        if (auto* list = dynamic_cast<engine::ui::ScrollView*>(child.get()))
            list->scrollTo(-1013, 0);
    engine::runtime().advance(100);
    capture("choose_country_scrolled");
}

} // namespace
