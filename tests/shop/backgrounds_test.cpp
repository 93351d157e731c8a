// The background chooser with coins on and off, buying and choosing, and the photo tile.

#include "shop_fixture.h"
#include "support/landing.h"

#include "app/coins.h"
#include "app/constants.h"
#include "app/message_box.h"
#include "screens/backgrounds.h"
#include "screens/photos.h"

#include "engine/platform/folders.h"
#include "engine/ui/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>

namespace {

// A picture whose left half is red and right half blue.
void writeHalves(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(image, nullptr);
    // The right part takes w - w / 2 columns, so an odd width is covered too: 101 gives 50 and 51.
    SDL_Rect left{0, 0, w / 2, h}, right{w / 2, 0, w - w / 2, h};
    SDL_FillRect(image, &left, SDL_MapRGBA(image->format, 255, 0, 0, 255));
    SDL_FillRect(image, &right, SDL_MapRGBA(image->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(image, file.c_str()), 0);
    SDL_FreeSurface(image);
}

class BackgroundsTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        engine::scenes().registerScene(SCENE_BACKGROUNDS,
                                       [] { return std::make_unique<Backgrounds>(); });
        engine::scenes().registerScene(SCENE_DUMMY, [] { return std::make_unique<Dummy>(); });
        for (const auto& name : {SCENE_MAIN_MENU, SCENE_HELP})
            engine::scenes().registerScene(name, [] { return std::make_unique<Landing>(); });
        // A desktop with a photo library (its chooser cancels) and, like every desktop, no
        // camera.
        chooserAnswers("", 1);
    }

    void open() {
        // The fade takes 250, and 300 are passed, so it is over before a test looks at the tiles
        // or taps them.
        ASSERT_TRUE(engine::scenes().gotoScene(SCENE_BACKGROUNDS, {ANIM_FADE, 250, {}}));
        advance(300);
    }
    // Looks up the current scene on each call. A reference kept over a scene change would belong
    // to the view that was left.
    static engine::Group& view() { return *engine::scenes().current()->view; }
    // Gives null when the chooser has no such tile. The cast is unchecked and relies on the named
    // object being a group.
    static std::shared_ptr<engine::Group> tile(int item) {
        return std::static_pointer_cast<engine::Group>(
            view().findByName("tile" + std::to_string(item)));
    }
    static bool tileHas(int item, const std::string& part) {
        auto t = tile(item);
        return t && t->findByName(part);
    }
    static void tapTile(int item) {
        auto t = tile(item);
        // ASSERT leaves only this helper. The calling test goes on, with the failure recorded.
        ASSERT_TRUE(t) << item;
        tapObject(*t);
    }
    static void answerPurchase(const std::string& button) {
        // Lets the purchase window finish opening before its button is looked up and tapped.
        advance(300);
        auto window = engine::ui::findWindow(CONFIRM_PURCHASE);
        ASSERT_TRUE(window);
        auto* caption = findText(*window, button);
        ASSERT_TRUE(caption);
        tapObject(*caption);
    }
    static int storedShop(int item) {
        // readShop() loads into shopSettings itself, so the value in memory is set aside and put
        // back afterwards. Only this item is put back; what the read did to other items stays.
        int memory = shopSettings[item].value;
        readShop();
        int stored = shopSettings[item].value;
        shopSettings[item].value = memory;
        return stored;
    }
};

TEST_F(BackgroundsTest, WithCoinsTheLockedTilesShowTheirPriceAndTheCounterTheCoins) {
    coinsOn(1234);
    open();
    auto counter = view().findByName("coinCounter");
    ASSERT_TRUE(counter);
    auto* count = findText(static_cast<engine::Group&>(*counter), "1234");
    ASSERT_TRUE(count);
    // 34 * 1.4 = 47.6, the size of the count in the counter.
    EXPECT_DOUBLE_EQ(count->fontSize, 34 * 1.4);
    EXPECT_TRUE(findText(view(), "Choose background"));
    for (int item :
         {SHOP_BLUE_CASINO, SHOP_RED_CASINO, SHOP_SALOON, SHOP_SPACE, SHOP_CUSTOM_BACKGROUND}) {
        EXPECT_TRUE(tileHas(item, "lock")) << item;
        // The caption is built from the same price the purchase uses, so a changed price needs no
        // change here.
        EXPECT_TRUE(findText(*tile(item), std::to_string(shopSettings[item].price) + " coins"));
    }
    EXPECT_FALSE(tileHas(SHOP_GREEN_CASINO, "lock"));
    EXPECT_TRUE(tileHas(SHOP_GREEN_CASINO, "chosen"));
    EXPECT_FALSE(tileHas(SHOP_CUSTOM_BACKGROUND, "TAKE PHOTO"));
    // This item gets no tile at all, and tile() returning null is what passes.
    EXPECT_FALSE(tile(SHOP_UNDERWATER));
    // The tiles sit where the layout puts them, tinted casinos among them.
    EXPECT_DOUBLE_EQ(tile(SHOP_RED_CASINO)->x, 0.8 * Global.screenWidth);
    // On the 640 high test screen this is 320 + 170 = 490; the red casino above sits at 0.8 * 960
    // = 768.
    EXPECT_DOUBLE_EQ(tile(SHOP_SALOON)->y, Global.screenHeight / 2 + 170);
    auto red = tile(SHOP_RED_CASINO)->findByName("picture");
    EXPECT_NEAR(red->tint.r, 215 / 255.0, 1e-9);
}

TEST_F(BackgroundsTest, CoinsEqualToThePriceBuyLeaveNoneAndMakeTheBackgroundCurrent) {
    // Exactly the price is the lowest balance that may buy, and it leaves 0. One coin less is
    // refused in the next test.
    int price = shopSettings[SHOP_SALOON].price;
    coinsOn(price);
    open();
    tapTile(SHOP_SALOON);
    auto window = engine::ui::findWindow(CONFIRM_PURCHASE);
    ASSERT_TRUE(window);
    EXPECT_TRUE(findText(*window, shopSettings[SHOP_SALOON].name));
    EXPECT_TRUE(findText(*window, "Buy this background for " + std::to_string(price) + " coins?"));
    answerPurchase(YES);
    EXPECT_FALSE(engine::ui::findWindow(CONFIRM_PURCHASE));
    // Coins are checked in memory and in the store, since a purchase that is not saved would be
    // lost at the next start.
    EXPECT_EQ(info[INFO_COINS], 0);
    EXPECT_EQ(storedInfo(INFO_COINS), 0);
    EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_SALOON);
    EXPECT_EQ(storedShop(SHOP_SALOON), 1);
    EXPECT_TRUE(tileHas(SHOP_SALOON, "chosen"));
    EXPECT_FALSE(tileHas(SHOP_SALOON, "lock"));
    EXPECT_FALSE(tileHas(SHOP_GREEN_CASINO, "chosen"));
    // Looked up again after the purchase, so the text checked is the one shown now.
    auto counter = std::static_pointer_cast<engine::Group>(view().findByName("coinCounter"));
    EXPECT_TRUE(findText(*counter, "0"));
}

TEST_F(BackgroundsTest, TooFewCoinsOrANoChangeNothing) {
    int price = shopSettings[SHOP_SPACE].price;
    // One coin short: the message box comes up in place of the purchase window, so there is
    // nothing to confirm.
    coinsOn(price - 1);
    open();
    tapTile(SHOP_SPACE);
    EXPECT_FALSE(engine::ui::findWindow(CONFIRM_PURCHASE));
    auto box = engine::ui::findWindow(MSGBOX);
    ASSERT_TRUE(box);
    EXPECT_TRUE(findText(*box, "Sorry"));
    EXPECT_TRUE(
        findText(*box, "Not enough coins for this background.\nPlay, collect and come back soon."));
    // The box has to be closed before the next tap, or it would still be open over the tiles.
    closeConfirm();
    // Set while the chooser is open. The purchase window that follows shows that the balance is
    // read at the tap and not kept from when the scene was built.
    info[INFO_COINS] = price;
    tapTile(SHOP_SPACE);
    answerPurchase(NO);
    EXPECT_EQ(info[INFO_COINS], price);
    EXPECT_EQ(shopSettings[SHOP_SPACE].value, 0);
    EXPECT_EQ(info[INFO_BACKGROUND], SHOP_GREEN_CASINO);
    EXPECT_TRUE(tileHas(SHOP_SPACE, "lock"));
}

TEST_F(BackgroundsTest, TheCurrentTileLeavesForTheMenuAnotherOwnedOneIsChosenInPlace) {
    // With no coins at all, a background already owned can still be chosen, as choosing costs
    // nothing.
    coinsOn(0);
    shopSettings[SHOP_BLUE_CASINO].value = 1;
    open();
    tapTile(SHOP_BLUE_CASINO);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_BACKGROUNDS);
    EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_BLUE_CASINO);
    EXPECT_TRUE(tileHas(SHOP_BLUE_CASINO, "chosen"));
    EXPECT_FALSE(tileHas(SHOP_GREEN_CASINO, "chosen"));
    // The same tile is tapped twice with differing results: the first tap makes it current, and
    // the second, on the now current tile, leaves for the menu.
    tapTile(SHOP_BLUE_CASINO);
    advance(300);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_MAIN_MENU);
}

TEST_F(BackgroundsTest, WithoutCoinsThereIsNoCounterLockOrPriceAndEveryTileChooses) {
    // Start-up with coins off owns every background.
    ASSERT_TRUE(noCoins);
    open();
    EXPECT_FALSE(view().findByName("coinCounter"));
    for (int item : {SHOP_GREEN_CASINO, SHOP_BLUE_CASINO, SHOP_RED_CASINO, SHOP_SALOON, SHOP_SPACE,
                     SHOP_CUSTOM_BACKGROUND}) {
        EXPECT_FALSE(tileHas(item, "lock")) << item;
        EXPECT_FALSE(tileHas(item, "price")) << item;
    }
    EXPECT_FALSE(tileHas(SHOP_CUSTOM_BACKGROUND, "TAKE PHOTO")) << "no camera";
    EXPECT_TRUE(tileHas(SHOP_CUSTOM_BACKGROUND, "FROM GALLERY"));
    tapTile(SHOP_SPACE);
    EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_SPACE);
}

TEST_F(BackgroundsTest, TheCoinCounterOpensTheCoinsHelp) {
    coinsOn(5);
    open();
    tapObject(*view().findByName("coinCounter"));
    advance(250);
    // The help opens as an overlay, so it is looked for under overlayName() and not as the current
    // scene. Landing::given holds the parameters it was opened with.
    EXPECT_EQ(engine::scenes().overlayName(), SCENE_HELP);
    EXPECT_EQ(engine::param<std::string>(Landing::given, "url", ""), "html/coins");
    EXPECT_EQ(engine::param<std::string>(Landing::given, "title", ""), "Help - Earn coins");
}

TEST_F(BackgroundsTest, ThePhotoTileShowsItsThumbnailUntilAPhotoIsSaved) {
    open();
    // A lambda, so the picture is found anew each time. The chooser is rebuilt below, and a
    // pointer from before would show the old scene's image.
    auto picture = [] {
        return std::static_pointer_cast<engine::Image>(
            tile(SHOP_CUSTOM_BACKGROUND)->findByName("picture"));
    };
    EXPECT_EQ(picture()->path, shopSettings[SHOP_CUSTOM_BACKGROUND].picture);
    auto source = folder / "holiday.png";
    writeHalves(source, 100, 50);
    // Saving only writes the file. The refresh on the next line makes the photo the current
    // background and starts the scene change.
    ASSERT_TRUE(saveImage(source, PHOTO_FILENAME, Global.screenWidth, Global.screenHeight));
    refreshPicBackground();
    EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_CUSTOM_BACKGROUND);
    // Long enough for both scene changes, into the relay scene and out of it again.
    advance(600);
    // Through the relay scene to a chooser built anew.
    EXPECT_EQ(engine::scenes().previousName(), SCENE_DUMMY);
    EXPECT_EQ(engine::scenes().currentName(), SCENE_BACKGROUNDS);
    EXPECT_EQ(picture()->path, engine::pathFor(PHOTO_FILENAME, engine::Folder::Temporary).string());
    EXPECT_TRUE(tileHas(SHOP_CUSTOM_BACKGROUND, "chosen"));
}

TEST_F(BackgroundsTest, ThePhotoTileOffersOnlyWhatTheMachineCanDo) {
    struct Case {
        const char* machine;
        bool library, photoSaved;
        bool tileShown, galleryShown;
    };
    for (const Case& c : {Case{"a chooser program", true, false, true, true},
                          Case{"nothing to make a photo with", false, false, false, false},
                          Case{"nothing, but a photo made before", false, true, true, false}}) {
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        if (c.library) chooserAnswers("", 1);
        auto photo = engine::pathFor(PHOTO_FILENAME, engine::Folder::Temporary);
        std::filesystem::remove(photo);
        if (c.photoSaved) {
            auto source = folder / "holiday.png";
            writeHalves(source, 100, 50);
            ASSERT_TRUE(saveImage(source, PHOTO_FILENAME, Global.screenWidth, Global.screenHeight));
        }
        open();
        EXPECT_EQ(tile(SHOP_CUSTOM_BACKGROUND) != nullptr, c.tileShown) << c.machine;
        EXPECT_EQ(tileHas(SHOP_CUSTOM_BACKGROUND, "FROM GALLERY"), c.galleryShown) << c.machine;
        EXPECT_FALSE(tileHas(SHOP_CUSTOM_BACKGROUND, "TAKE PHOTO")) << c.machine;
        if (!c.galleryShown) continue;
        // The button lies inside its tile, clear of the edges (bounds in the tile's units).
        double x0, y0, x1, y1;
        tile(SHOP_CUSTOM_BACKGROUND)->findByName("FROM GALLERY")->localBounds(x0, y0, x1, y1);
        const double halfWidth = Global.screenWidth / 8, halfHeight = Global.screenHeight / 6;
        EXPECT_GE(x0, -halfWidth + 10) << c.machine;
        EXPECT_LE(x1, halfWidth - 10) << c.machine;
        EXPECT_LE(y1, halfHeight - 10) << c.machine;
    }
}

// The photo tile chosen (or bought) before there is a photo asks for one and keeps the table as it
// is, so the next game never opens on a photo that is not there.
TEST_F(BackgroundsTest, ThePhotoTileWithoutAPhotoAsksForOneInsteadOfBecomingTheTable) {
    for (bool coins : {false, true}) {
        std::filesystem::remove(folder / "args");
        if (coins) coinsOn(shopSettings[SHOP_CUSTOM_BACKGROUND].price);
        open();
        tapTile(SHOP_CUSTOM_BACKGROUND);
        if (coins) answerPurchase(YES);
        for (int i = 0; i < 400 && !std::filesystem::exists(folder / "args"); ++i) {
            advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(std::filesystem::exists(folder / "args")) << "the chooser was asked" << coins;
        advance(500); // the player cancels
        EXPECT_EQ(storedInfo(INFO_BACKGROUND), SHOP_GREEN_CASINO) << coins;
        EXPECT_FALSE(tileHas(SHOP_CUSTOM_BACKGROUND, "chosen")) << coins;
        EXPECT_EQ(engine::scenes().currentName(), SCENE_BACKGROUNDS);
    }
    EXPECT_EQ(storedShop(SHOP_CUSTOM_BACKGROUND), 1) << "bought all the same";
}

} // namespace
