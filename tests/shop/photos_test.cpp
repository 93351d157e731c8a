// The table photo: no camera here, the photo library through the desktop portal's file chooser on
// a private session bus or the desktop's chooser program, and the picture fitted to cover the
// screen and saved as a JPEG.

#include "shop_fixture.h"

#include "app/constants.h"
#include "screens/backgrounds.h"
#include "screens/photos.h"
#include "support/fake_portal.h"

#include "engine/platform/folders.h"
#include "engine/ui/alert.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

// Takes a table photo from the player's choice to the saved file. A fake portal on a private bus,
// or a shell script named zenity, gives the answer, and the saved file, settings, alerts and scene
// show what came of it. SetUp cuts the test off from the machine's session bus, chooserAnswers or
// noChooser narrows PATH, and TearDown puts the environment back. selectPhoto returns before the
// answer is in, so tests set up the answer first and then wait with waitForChooser.
struct Pixel {
    int r, g, b;
};

// Copies four bytes, so the surface must have 32 bits a pixel and x and y must lie inside it;
// neither is checked. Rows are stepped by pitch, as a row may be longer than its pixels.
Pixel pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// A picture of a red left third, a green middle third and a blue right third.
void writeThirds(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(image, nullptr);
    Uint32 colours[] = {SDL_MapRGBA(image->format, 255, 0, 0, 255),
                        SDL_MapRGBA(image->format, 0, 255, 0, 255),
                        SDL_MapRGBA(image->format, 0, 0, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        // The extra column closes the gap that integer division leaves. For a width of 400 the
        // parts start at 0, 133 and 266 and are 134 wide, so the last ends at 400. Each later part
        // paints over the overlap, and SDL clips what passes the edge.
        SDL_Rect part{i * w / 3, 0, w / 3 + 1, h};
        SDL_FillRect(image, &part, colours[i]);
    }
    ASSERT_EQ(IMG_SavePNG(image, file.c_str()), 0);
    SDL_FreeSurface(image);
}

class PhotosTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        engine::scenes().registerScene(SCENE_BACKGROUNDS,
                                       [] { return std::make_unique<Backgrounds>(); });
        engine::scenes().registerScene(SCENE_DUMMY, [] { return std::make_unique<Dummy>(); });
        engine::scenes().registerScene(SCENE_MAIN_MENU,
                                       [] { return std::make_unique<Elsewhere>(); });
        // The player asks for a photo on the background chooser.
        goTo(SCENE_BACKGROUNDS);
    }
    struct Elsewhere : engine::Scene {
        void create(engine::Group&, const engine::SceneParams&) override {}
    };
    static void goTo(const std::string& scene) {
        ASSERT_TRUE(engine::scenes().gotoScene(scene, {engine::Transition::Fade, 250, {}}));
        advance(300);
    }
    static void onBus(const FakePortal& bus) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    }

    // Like chooserAnswers, but only once `gate` exists; it leaves `done` behind as it ends.
    void chooserAnswersWhenTold(const std::string& chosen) {
        auto script = bin / "zenity";
        std::ofstream(script) << "#!/bin/sh\nPATH=/usr/bin:/bin\nfor i in $(seq 200); do [ -e '"
                              << gate().string()
                              << "' ] && break; sleep 0.05; done\nprintf '%s\\n' '" << chosen
                              << "'\ntouch '" << (folder / "done").string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        narrowPath();
    }
    std::filesystem::path gate() const { return folder / "gate"; }
    void noChooser() { narrowPath(); }

    // Lets the chooser program run to its end: rounds of about 10 ms, enough for a machine under
    // load to start it.
    static void waitForChooser(const std::function<bool()>& done, int rounds = 2000) {
        for (int i = 0; i < rounds && !done(); ++i) {
            advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Matches the text anywhere in an alert, not only in its title. The pointer belongs to the
    // stage and is no longer valid once the alerts are removed.
    static const engine::Group* alertTitled(const std::string& title) {
        for (auto& child : engine::runtime().stage().alerts()->children())
            if (child->kind() == engine::DisplayObject::Kind::Group &&
                findText(static_cast<const engine::Group&>(*child), title))
                return static_cast<const engine::Group*>(child.get());
        return nullptr;
    }
    static std::filesystem::path photo() {
        return engine::pathFor(PHOTO_FILENAME, engine::Folder::Temporary);
    }
};

TEST_F(PhotosTest, TheCameraAndAMissingLibrarySayWhatTheDeviceLacks) {
    EXPECT_FALSE(capturePhoto());
    auto* camera = alertTitled("Take Photo");
    ASSERT_TRUE(camera);
    EXPECT_TRUE(findText(*camera, "This device does not have a camera."));
    // Neither without a session bus nor on one that has no portal is there a library.
    FakePortal bare(false);
    noChooser();
    // The first round has no bus address, the second a bus without a portal.
    for (bool bus : {false, true}) {
        if (bus) onBus(bare);
        // Clears the alert of the round before, which would otherwise satisfy the check below.
        engine::runtime().stage().alerts()->removeAll();
        EXPECT_FALSE(selectPhoto()) << bus;
        auto* library = alertTitled("Select Photo");
        ASSERT_TRUE(library) << bus;
        EXPECT_TRUE(findText(*library, "This device does not have a photo library.")) << bus;
    }
    EXPECT_FALSE(std::filesystem::exists(photo()));
}

TEST_F(PhotosTest, ThePortalsChooserComesFirstAndItsPictureBecomesTheBackground) {
    auto source = folder / "holiday.png";
    writeThirds(source, 400, 300);
    FakePortal portal(true);
    onBus(portal);
    portal.answer(0, {"file://" + source.string()});
    // The program stands ready with the same picture, so the result would look alike either way.
    // Only the missing args file shows that the portal was used.
    chooserAnswers(source.string(), 0);
    ASSERT_TRUE(selectPhoto());
    // This scene is reached only after the photo is saved and made the background, so the checks
    // below need no further wait.
    waitForChooser([] { return engine::scenes().currentName() == SCENE_DUMMY; });
    EXPECT_TRUE(std::filesystem::exists(photo()));
    EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_CUSTOM_BACKGROUND);
    auto asked = portal.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Select Photo");
    EXPECT_EQ(asked[0].mimeTypes, (std::vector<std::string>{"image/jpeg", "image/png"}));
    EXPECT_TRUE(asked[0].modal);
    EXPECT_FALSE(std::filesystem::exists(folder / "args")) << "the program is not asked";
}

TEST_F(PhotosTest, APortalCancelChangesNothingAndAPortalWithoutAChooserLeavesItToTheProgram) {
    auto source = folder / "holiday.png";
    writeThirds(source, 400, 300);
    FakePortal portal(true);
    onBus(portal);
    chooserAnswers(source.string(), 0);
    // In the portal's protocol 0 means the player chose and 1 that the player cancelled.
    portal.answer(1, {});
    ASSERT_TRUE(selectPhoto());
    // A cancel leaves no alert or scene change to wait for. The test waits until the request has
    // arrived, then lets more time pass for the answer to take effect.
    waitForChooser([&portal] { return !portal.asked().empty(); });
    advance(200);
    EXPECT_FALSE(std::filesystem::exists(photo()));
    EXPECT_EQ(info[INFO_BACKGROUND], SHOP_GREEN_CASINO);
    EXPECT_FALSE(alertTitled("Select Photo"));
    EXPECT_FALSE(std::filesystem::exists(folder / "args"));

    // An address the game cannot read is refused as a file that is no picture.
    portal.answer(0, {"file://" + (folder / "gone.jpg").string()});
    ASSERT_TRUE(selectPhoto());
    waitForChooser([] { return alertTitled("Select Photo") != nullptr; });
    auto* refused = alertTitled("Select Photo");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(findText(*refused, "This file cannot be opened as a picture."));
    // The alert of the unreadable file has to go, so that it does not stay into the next choice.
    engine::runtime().stage().alerts()->removeAll();

    portal.refuse();
    ASSERT_TRUE(selectPhoto());
    waitForChooser([] { return engine::scenes().currentName() == SCENE_DUMMY; });
    EXPECT_TRUE(std::filesystem::exists(folder / "args"));
    EXPECT_TRUE(std::filesystem::exists(photo()));
    // The cancel, the unreadable file and the refusal each reached the portal, so a refused
    // request counts too.
    EXPECT_EQ(portal.asked().size(), 3u);
}

TEST_F(PhotosTest, APictureIsScaledToCoverTheScreenAndCutToItInTheMiddle) {
    // 300 x 100 on a 960 x 640 screen: scaled by 6.4 to 1920 x 640 and cut to its middle 960, so
    // the screen shows the last quarter of the red third, the green one, and a quarter of blue.
    auto source = folder / "wide.png";
    writeThirds(source, 300, 100);
    ASSERT_TRUE(saveImage(source, PHOTO_FILENAME, Global.screenWidth, Global.screenHeight));
    SDL_Surface* loaded = IMG_Load(photo().c_str());
    ASSERT_NE(loaded, nullptr);
    // The saved JPEG need not load with 32 bits a pixel, which pixelAt relies on.
    SDL_Surface* saved = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(saved->w, 960);
    EXPECT_EQ(saved->h, 640);
    struct Expected {
        int x;
        Pixel colour;
    };
    // The colour borders fall at 100 * 6.4 - 480 = 160 and 200 * 6.4 - 480 = 800. The samples lie
    // 10 to each side of them and near both edges, so a wrong scale or an off-centre cut shows.
    for (auto [x, colour] :
         {Expected{4, {255, 0, 0}}, Expected{150, {255, 0, 0}}, Expected{170, {0, 255, 0}},
          Expected{790, {0, 255, 0}}, Expected{810, {0, 0, 255}}, Expected{955, {0, 0, 255}}}) {
        // Near the top, in the middle and near the bottom, so a strip left uncovered would be
        // noticed.
        for (int y : {4, 320, 635}) {
            auto p = pixelAt(saved, x, y);
            // JPEG is lossy, so colours come back only roughly and a difference of 40 is allowed.
            EXPECT_NEAR(p.r, colour.r, 40) << x << "," << y;
            EXPECT_NEAR(p.g, colour.g, 40) << x << "," << y;
            EXPECT_NEAR(p.b, colour.b, 40) << x << "," << y;
        }
    }
    SDL_FreeSurface(saved);
    // Nothing of the work is left on the screen.
    EXPECT_EQ(engine::runtime().stage().alerts()->numChildren(), 0);
}

TEST_F(PhotosTest, APictureChosenInTheLibraryBecomesTheCurrentBackground) {
    auto source = folder / "holiday.png";
    writeThirds(source, 400, 300);
    // Whichever chooser program the desktop has, asked in its own words.
    for (auto [program, asks] :
         {std::pair{"zenity", "--file-selection"}, std::pair{"kdialog", "--getopenfilename"}}) {
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        std::filesystem::remove(photo());
        chooserAnswers(source.string(), 0, program);
        ASSERT_TRUE(selectPhoto()) << program;
        waitForChooser([] { return engine::scenes().currentName() == SCENE_DUMMY; });
        EXPECT_TRUE(std::filesystem::exists(photo())) << program;
        EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_CUSTOM_BACKGROUND);
        std::string args;
        std::getline(std::ifstream(folder / "args"), args);
        EXPECT_NE(args.find(asks), std::string::npos) << args;
        EXPECT_NE(args.find("Select Photo"), std::string::npos) << args;
        advance(600);
        EXPECT_EQ(engine::scenes().currentName(), SCENE_BACKGROUNDS);
        info[INFO_BACKGROUND] = SHOP_GREEN_CASINO;
        updateInfo();
    }
}

TEST_F(PhotosTest, APictureChosenAfterThePlayerLeftTheChooserIsNotUsed) {
    auto source = folder / "holiday.png";
    writeThirds(source, 400, 300);
    const std::pair<const char*, std::vector<std::string>> walks[] = {
        {"to the main menu", {SCENE_MAIN_MENU}},
        {"away and back to the chooser", {SCENE_MAIN_MENU, SCENE_BACKGROUNDS}},
    };
    for (const auto& [walk, scenes] : walks) {
        SCOPED_TRACE(walk);
        goTo(SCENE_BACKGROUNDS);
        std::filesystem::remove(gate());
        std::filesystem::remove(folder / "done");
        chooserAnswersWhenTold(source.string());
        ASSERT_TRUE(selectPhoto());
        for (const auto& scene : scenes)
            goTo(scene);
        std::ofstream(gate()).close();
        waitForChooser([this] { return std::filesystem::exists(folder / "done"); });
        waitForChooser([] { return false; }, 10); // the game reads the chooser's answer
        EXPECT_EQ(engine::scenes().currentName(), scenes.back());
        EXPECT_FALSE(std::filesystem::exists(photo()));
        EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_GREEN_CASINO);
    }
}

TEST_F(PhotosTest, ACancelledChoiceChangesNothingAndAFileThatIsNoPictureIsRefused) {
    // zenity exits with 1 when its dialog is cancelled; the script then prints only an empty line.
    chooserAnswers("", 1);
    ASSERT_TRUE(selectPhoto());
    // The script writes this file before it prints and exits, so its presence does not mean the
    // answer was handled. The time passed next allows for that.
    waitForChooser([this] { return std::filesystem::exists(folder / "args"); });
    advance(200);
    EXPECT_FALSE(std::filesystem::exists(photo()));
    EXPECT_EQ(info[INFO_BACKGROUND], SHOP_GREEN_CASINO);
    EXPECT_FALSE(alertTitled("Select Photo"));

    auto notes = folder / "notes.png";
    // The name ends in .png but the content is text, so the refusal has to come from reading the
    // file and not from its name.
    std::ofstream(notes) << "not a picture";
    std::filesystem::remove(folder / "args");
    chooserAnswers(notes.string(), 0);
    ASSERT_TRUE(selectPhoto());
    waitForChooser([] { return alertTitled("Select Photo") != nullptr; });
    auto* refused = alertTitled("Select Photo");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(findText(*refused, "This file cannot be opened as a picture."));
    EXPECT_FALSE(std::filesystem::exists(photo()));
    EXPECT_EQ(info[INFO_BACKGROUND], SHOP_GREEN_CASINO);
}

} // namespace
