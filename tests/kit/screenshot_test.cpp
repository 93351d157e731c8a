// Makes the screen kit's pictures again: a menu-like screen with buttons, bitmap-font captions, a
// back button and a burst of suit particles, and the same screen under the loading overlay.
// They are written to <build>/screenshots/ for a person to look at.

#include "app/constants.h"
#include "app/globals.h"
#include "app/screen_kit.h"
#include "app/screen_kit_setup.h"
#include "engine/fx/particles.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/platform/random.h"
#include "engine/runtime.h"
#include "game/suit_particles.h"
#include "support/screenshot_window.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Starts the engine headless at the size the screenshot window gives, builds one screen from kit
// parts and captures it three times while the test moves the clock on. SetUp has an order to keep:
// folders before the runtime starts, then the globals from its content, then the fonts, and after
// that buildScreen may add captions. The checks cover little more than that each capture succeeds;
// how the pictures look is left to a person.
class KitScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources = BRINDLE_RESOURCE_DIR;
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does,
        // so the calls there must also cope with a runtime that was never started here.
        if (!fs::exists(resources / "fonts" / "SmokyGlass_Big_Copper.json"))
            GTEST_SKIP() << "the generated resources are not built";
        out = screenshotWindow().folder;
        engine::setFolder(engine::Folder::Resource, resources);
        engine::setFolder(engine::Folder::Temporary, out);
        engine::setConsoleSink([](const std::string&) {});
        engine::RuntimeOptions options;
        options.headless = true;
        options.pixelWidth = screenshotWindow().width;
        options.pixelHeight = screenshotWindow().height;
        std::string error;
        // A failed start ends SetUp here and keeps the body from running, so nothing below works
        // on content that was not loaded.
        ASSERT_TRUE(engine::runtime().start(options, error)) << error;
        buildGlobals(engine::runtime().content());
        registerFonts();
        registerBitmapFont();
        // With a fixed seed, whatever draws from the engine's random numbers repeats from run to
        // run, so two pictures can be compared.
        engine::seedRandom(3);
    }
    void TearDown() override {
        engine::fx::cleanUpAll();
        // The sink is shared by the whole process, so the silent one from SetUp must not stay
        // behind for a later test.
        engine::setConsoleSink({});
    }

    // A menu-like screen made only of kit parts.
    void buildScreen() {
        auto view = engine::runtime().stage().scenes()->add<engine::Group>();
        createBackgroudMeni();
        double w = Global.screenWidth, h = Global.screenHeight;
        auto title = view->add<engine::fx::BitmapText>(FONT2, "FREECELL SOLITAIRE!", -8);
        title->x = w / 2;
        title->y = 150;
        title->setScale(0.75);
        auto player =
            view->add<engine::fx::BitmapText>(FONT3, checkTextFont3("Player: Anna_K (1520)"));
        player->x = w / 2;
        player->y = 222;
        player->tint = {1, 0.9, 0.6, 1};
        const char* captions[] = {"Quick game", "Online challenge", "Backgrounds"};
        for (int i = 0; i < 3; ++i) {
            auto button = createButton(captions[i], 420, 110, 40);
            // 210 is half of the button's 420, which centres it when x is its left edge. The rows
            // start at y 262, 384 and 506, so buttons 110 high leave gaps of 12.
            button->x = w / 2 - 210;
            button->y = 262 + i * 122;
            view->insert(button);
        }
        auto box = createBox("Coins", 190, 90, 30, 40, 90, 60, 3, false, "1 250");
        box->x = w - 130;
        box->y = h - 80;
        view->insert(box);
        createText(view.get(), "Tap a card to send it home", 30, FONT5, 20, h - 30, Align::Left,
                   "W");
        view->insert(createBtnBack([] {}));
        auto caption = view->add<engine::fx::BitmapText>(FONT2, "+13", -8);
        caption->x = w - 190;
        caption->y = 300;
        caption->setScale(1.2);
        caption->tint = {0, 1, 0, 1};
        const char* suits[] = {"images/rest/particleSpade2.png", "images/rest/particleHeart2.png"};
        for (int i = 0; i < 2; ++i) {
            // The emitters are named "1" and "2" and sit at the same x, the first at y 500 and the
            // second at y 250.
            auto emitter = engine::fx::createEmitter(std::to_string(i + 1), w / 7.3, 500 - i * 250,
                                                     0, view.get());
            emitter->attach(suitParticleType("", suits[i], 3000, 0.3), 20, 800);
            emitter->start();
        }
    }

    fs::path resources, out;
};

TEST_F(KitScreenshotTest, KitScreenAndLoadingOverlay) {
    buildScreen();
    // The emitters have just been started, so time must pass before the capture for a burst to be
    // seen.
    engine::runtime().advance(1100);
    ASSERT_TRUE(engine::runtime().capture(out / "kit_screen.png"));
    showLoading("Please wait...");
    engine::runtime().advance(600);
    ASSERT_TRUE(engine::runtime().capture(out / "kit_loading.png"));
    printSaving();
    // The clock does not move between printSaving and this call, so the saving notice and the
    // removal of the overlay begin at the same moment.
    removeLoading();
    engine::runtime().advance(1400);
    ASSERT_TRUE(engine::runtime().capture(out / "kit_saving.png"));
    // A blank picture of one colour packs into a very small PNG, so the size floor catches a
    // screen that drew nothing. The assertion on the capture comes first because file_size throws
    // for a missing file.
    EXPECT_GT(fs::file_size(out / "kit_screen.png"), 10000u);
}

} // namespace
