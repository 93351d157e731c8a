// Draws a message box over a help page and writes the picture. With BRINDLE_UI_SCREENSHOTS set to a
// folder, the pictures are also written there, to be looked at.

#include "ui_fixture.h"

#include "app/html_view.h"
#include "app/input_box.h"
#include "app/message_box.h"
#include "app/widget_theme.h"
#include "engine/ui/alert.h"
#include "engine/ui/controls.h"

#include <cstdlib>

namespace {

const char* HELP_PAGE = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Help</title>
<style>
body { margin: 0; padding: 16px 40px; color: #f3efe0; font-size: 24px; line-height: 1.4; }
h1 { color: #ffd27a; font-size: 38px; margin: 4px 0 12px 0; }
h2 { color: #ffd27a; font-size: 29px; margin: 20px 0 8px 0; }
p { margin: 0 0 12px 0; }
ul { margin: 0 0 12px 0; padding-left: 36px; }
a { color: #a8e6ff; }
b { color: #ffffff; }
.box { background-color: #0f3a20; border: 2px solid #c98a4b; padding: 10px 18px; margin: 12px 0; }
</style></head><body>
<h1>How to play</h1>
<p>All 52 cards are dealt face up into <b>eight columns</b>. Above them wait <b>four free cells</b>
and <b>four home cells</b>. See also the <a href="other.html">online challenge</a>.</p>
<ul>
<li>Build the home cells up in suit, from the <b>ace</b> to the <b>king</b>.</li>
<li>In the columns, build <b>down in alternating colours</b>.</li>
<li>A free cell holds any single card until you need it again.</li>
</ul>
<div class="box"><p>No empty column: <b>F + 1</b> cards move at once.</p></div>
<h2>Points and time</h2>
<p>Every card sent home earns points; the clock counts up while you play.</p>
</body></html>)html";

// Takes pictures of the UI on a plain backdrop. The checks only ask that each picture was written
// and is not tiny; how it looks is left to a person.
class ScreenshotTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The narrow face the game ships, from the system's copy.
        const fs::path faces = "/usr/share/fonts/truetype/liberation";
        // Both font copies report failure into ec, which is not examined, so a machine without
        // these fonts still goes on to the test.
        std::error_code ec;
        fs::copy_file(faces / "LiberationSansNarrow-Regular.ttf",
                      root / "resources/fonts/ARIALN.ttf", ec);
        fs::copy_file(faces / "LiberationSansNarrow-Bold.ttf", root / "resources/fonts/ARIALNB.ttf",
                      ec);
        writeFile("html/help.html", HELP_PAGE);
        loadWidgetTheme();
    }

    // Fills the 960 by 640 stage with a green ground, puts a darker band over its top 100 units,
    // and sets the title at 480, 50, the middle of that band.
    void backdrop() {
        auto& scene = *engine::runtime().stage().scenes();
        auto felt = scene.add<engine::Rect>(960, 640);
        felt->setAnchor(0, 0);
        felt->fill = {0.05, 0.30, 0.15, 1};
        auto header = scene.add<engine::Rect>(960, 100);
        header->setAnchor(0, 0);
        header->fill = {0.04, 0.20, 0.04, 1};
        auto title = scene.add<engine::Text>("Help", "ARIALNB.ttf", 56);
        title->x = 480, title->y = 50;
        title->color = {0.92, 0.92, 0.92, 1};
    }

    void shoot(const std::string& name) {
        // Lets a second of game time pass so that animations begun just before are not caught
        // halfway.
        advance(1000);
        const fs::path file = root / name;
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(engine::runtime().capture(file));
        EXPECT_GT(fs::file_size(file), 10000u);
        // The named folder must exist already, since copy_file does not create it and throws here
        // on failure. Pictures from an earlier run are overwritten.
        if (const char* keep = std::getenv("BRINDLE_UI_SCREENSHOTS"))
            fs::copy_file(file, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(ScreenshotTest, MessageBoxOverAHelpPage) {
    backdrop();
    auto view = showHTML("html/help");
    // Set by hand so the page is fully opaque in the picture, whatever alpha it was opened with.
    view->alpha = 1;
    msgBox("Finish this game", "Are you sure? Your points so far will be kept.", [](int) {});
    shoot("message_box.png");
}

TEST_F(ScreenshotTest, HelpPageControlsFieldsAndAlert) {
    backdrop();
    auto view = showHTML("html/help");
    view->alpha = 1;
    shoot("help_page.png");
    // The page goes before the controls are added, so that the next picture shows them alone on
    // the backdrop.
    view->removeSelf();
    auto& scene = *engine::runtime().stage().scenes();
    engine::ui::makeLabel(scene, 80, 200, {.text = "Mute all sounds"});
    scene.add<engine::ui::Switch>(400, true)->x = 560;
    // The switch's pointer was not kept, so it is reached as the scene's last child. This has to
    // stay directly after the add, before anything else joins the scene.
    scene.children().back()->y = 200;
    engine::ui::makeLabel(scene, 80, 300, {.text = "Card precision: 70%"});
    auto slider = scene.add<engine::ui::Slider>(
        engine::ui::SliderOptions{.length = 288, .step = 10, .value = 70});
    slider->x = 560, slider->y = 300;
    // The password field is made first because the user field takes it as its last argument,
    // although the user field stands higher, at 420 against 500.
    auto password = createInputBox(400, 50, 700, 500, true, &scene);
    auto user = createInputBox(400, 50, 700, 420, false, &scene, password);
    engine::ui::makeLabel(scene, 80, 420, {.text = "User name"});
    engine::ui::makeLabel(scene, 80, 500, {.text = "Password"});
    engine::ui::setKeyboardFocus(user);
    // Typed text carries no target, so the focus is set before each typeText. The bytes C3 AB are
    // the UTF-8 form of ë, which puts a letter outside ASCII into the picture.
    engine::ui::typeText("Zo\xC3\xAB");
    engine::ui::setKeyboardFocus(password);
    engine::ui::typeText("secret");
    shoot("controls.png");
    // Opened over the controls, which stay in place behind it for the last picture.
    engine::ui::showAlert("Error (e4)", "Please try again.", {"OK"});
    shoot("alert.png");
}

} // namespace
