#include "effects_fixture.h"

#include "app/flags.h"
#include "game/camera.h"

#include <cmath>

using engine::fx::BitmapText;

namespace {

// Null when the object is missing or is no bitmap text, so callers assert the result before using
// it.
std::shared_ptr<BitmapText> asText(const engine::DisplayRef& object) {
    return std::dynamic_pointer_cast<BitmapText>(object);
}

} // namespace

TEST_F(EffectsTest, ACaptionDrawnWiderThanTheScreenLessMarginShrinksAndAShortOneKeepsItsScale) {
    double fit = Global.screenWidth - 300;
    struct Case {
        std::string text;
        double scale;
        bool wide;
    } cases[] = {{"TAP", 1.3, false},
                 {"+52", 1.2, false},
                 {"NOT ENOUGH FREECELLS!", 1.2, true},
                 {"CONGRATULATIONS!", 1.3, true},
                 {"CLICK TO CONTINUE", 1.2, true},
                 {"DRAG AND DROP OR CLICK CARD...", 1.2, true}};
    for (const Case& c : cases) {
        auto caption = asText(printFall2(c.text, {.yOffset = CAPTION_TOP,
                                                  .outDelay = CAPTION_STAYS,
                                                  .colour = CaptionColour::Green,
                                                  .scale = c.scale,
                                                  .standalone = true}));
        ASSERT_TRUE(caption) << c.text;
        ASSERT_EQ(caption->lineWidth() * c.scale > fit, c.wide)
            << c.text << " " << caption->lineWidth();
        // Drawn exactly as wide as the room when it would be wider.
        double expected = c.wide ? fit / caption->lineWidth() : c.scale;
        EXPECT_DOUBLE_EQ(caption->xScale, expected) << c.text;
        EXPECT_DOUBLE_EQ(caption->yScale, expected) << c.text;
        EXPECT_EQ(caption->charSpacing(), -8);
        EXPECT_EQ(caption->x, Global.screenWidth / 2);
    }
    // Standalone captions stay out of the layer.
    EXPECT_EQ(captions->numChildren(), 0);
}

TEST_F(EffectsTest, CaptionsStandAtTheTopBelowTheBannerOrAboveTheMiddle) {
    double h = Global.screenHeight;
    // Prints a new caption on each call, so the y it answers reflects the flags and camera of that
    // moment.
    auto yOf = [](CaptionY where) {
        return printFall2("CONGRATULATIONS!", {.yOffset = where,
                                               .colour = CaptionColour::Green,
                                               .scale = 1.3,
                                               .standalone = true})
            ->y;
    };
    // The default build shows no banner, so nothing is kept free for one.
    setDefaultBuildFlags();
    EXPECT_EQ(yOf(CAPTION_TOP), 40);
    EXPECT_EQ(yOf(captionAboveMiddle(0)), h / 2);
    EXPECT_EQ(yOf(captionAboveMiddle(0.85 * 180)), h / 2 - 0.85 * 180);
    // A negative distance puts the caption below the middle: h / 2 - (-h / 2 + 50) = h - 50.
    EXPECT_EQ(yOf(captionAboveMiddle(-h / 2 + 50)), h - 50);
    // Banners on, their height not yet known.
    noBanners = false;
    EXPECT_EQ(yOf(CAPTION_TOP), 40 + 80);
    // The banner reported 50: the camera moved by 56.
    TableModel model;
    auto camera = view->add<TableCamera>(model, false);
    setCaptionLayer(captions, camera);
    camera->cameraMoveForAds(56);
    // The caption shifts by 6 less than the camera moved: 56 - 6 = 50, in place of the 80 kept
    // free while the height was unknown.
    EXPECT_EQ(yOf(CAPTION_TOP), 40 + 50);
    camera->removeSelf();
    // noBanners is still false here, so this is a build with banners whose player owns the ad-free
    // item.
    shopSettings[SHOP_AD_FREE].value = 1;
    EXPECT_EQ(yOf(CAPTION_TOP), 40);
    // The flags are global and would otherwise carry the banner setting beyond this test.
    setDefaultBuildFlags();
}

TEST_F(EffectsTest, CaptionColoursAreKhakiGreenRedOrTheFontsOwn) {
    struct Case {
        CaptionColour colour;
        engine::Color tint;
    } cases[] = {{CaptionColour::Khaki, {240 / 255.0, 230 / 255.0, 140 / 255.0, 1}},
                 {CaptionColour::Green, {0, 1, 0, 1}},
                 {CaptionColour::Red, {1, 0, 0, 1}},
                 {CaptionColour::FontOwn, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        auto caption = printFall2("OK", {.colour = c.colour, .standalone = true});
        EXPECT_DOUBLE_EQ(caption->tint.r, c.tint.r) << static_cast<int>(c.colour);
        EXPECT_DOUBLE_EQ(caption->tint.g, c.tint.g) << static_cast<int>(c.colour);
        EXPECT_DOUBLE_EQ(caption->tint.b, c.tint.b) << static_cast<int>(c.colour);
    }
}

TEST_F(EffectsTest, LettersFlyIn50MsApartLeaveAfterOutDelayAndTheCaptionIsThenDeleted) {
    double h = Global.screenHeight;
    for (bool fromBelow : {false, true}) {
        printFall2("ABC", {.colour = CaptionColour::Red, .fromBelow = fromBelow});
        auto caption = lastCaption();
        ASSERT_TRUE(caption);
        ASSERT_EQ(caption->letterCount(), 3);
        ASSERT_TRUE(caption->isWobbling());
        std::weak_ptr<BitmapText> weak = caption;
        // Half the screen height away on screen, in the caption's own units.
        double away = (fromBelow ? h / 2 : -h / 2) / caption->yScale;
        // Exact equality is meant: a letter that has not started yet sits untouched and invisible
        // at its starting offset.
        auto stillAway = [&](int i) {
            auto letter = caption->letter(i);
            return letter->alpha == 0 && letter->y == caption->letterHome(i).y + away;
        };
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(stillAway(i)) << i;
        auto atHome = [&](int i) {
            auto letter = caption->letter(i);
            return letter->alpha == 1 && letter->y == caption->letterHome(i).y &&
                   letter->x == caption->letterHome(i).x;
        };
        advance(40); // letter 1 starts at 50, letter 2 at 100
        EXPECT_FALSE(stillAway(0));
        EXPECT_TRUE(stillAway(1));
        EXPECT_TRUE(stillAway(2));
        // Letter i takes 500 ms from its start at 50 * i, so letter 1 is due at 550 and letter 2
        // at 600.
        advance(480); // 520: letter 0 in since 500, the others on their way
        EXPECT_TRUE(atHome(0));
        EXPECT_FALSE(atHome(1));
        advance(100); // 620: all in
        EXPECT_TRUE(atHome(1) && atHome(2));
        // Letter i leaves 1000 ms after the first came in, 50 ms after its left neighbour.
        advance(1490 - 620);
        EXPECT_TRUE(atHome(0) && atHome(1) && atHome(2));
        advance(1520 - 1490);
        EXPECT_FALSE(atHome(0));
        EXPECT_TRUE(atHome(1));
        // Letters leave towards the side they came from: upwards by default, downwards with
        // fromBelow.
        EXPECT_EQ(caption->letter(0)->y < caption->letterHome(0).y, !fromBelow);
        // The test's own reference has to go first, or the weak pointer could never expire.
        caption.reset();
        // The last letter is gone at 1500 + 100 + 500: the caption deletes itself.
        advance(2090 - 1520);
        // At 2090 the last letter still has 10 ms to go, so the caption must not have been removed
        // early.
        ASSERT_FALSE(weak.expired());
        EXPECT_FALSE(weak.lock()->isRemoved());
        advance(40);
        EXPECT_EQ(captions->numChildren(), 0);
        advance(20);
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(EffectsTest, ACaptionThatStaysIsStillUpMinutesLater) {
    printFall2("CONGRATULATIONS!", {.yOffset = captionAboveMiddle(0.85 * 180),
                                    .outDelay = CAPTION_STAYS,
                                    .colour = CaptionColour::Green,
                                    .scale = 1.3});
    auto caption = lastCaption();
    ASSERT_TRUE(caption);
    advance(10 * 60 * 1000);
    ASSERT_EQ(captions->numChildren(), 1);
    for (int i = 0; i < caption->letterCount(); ++i) {
        EXPECT_EQ(caption->letter(i)->alpha, 1) << i;
        EXPECT_EQ(caption->letter(i)->y, caption->letterHome(i).y) << i;
    }
    EXPECT_TRUE(caption->isWobbling());
}

TEST_F(EffectsTest, ThePointsCaptionGrowsInAtOnceRisesAwayAndIsDeleted) {
    printFall("+13", 700, 300);
    auto caption = lastCaption();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->name, "+13");
    EXPECT_EQ(caption->x, 700);
    EXPECT_EQ(caption->y, 300);
    EXPECT_DOUBLE_EQ(caption->tint.r, 0);
    EXPECT_DOUBLE_EQ(caption->tint.g, 1);
    int n = caption->letterCount();
    ASSERT_EQ(n, 3);
    std::weak_ptr<BitmapText> weak = caption;
    // Just before the growth starts at 1000; the letters are compared with a tiny scale, not with
    // exactly zero.
    advance(990);
    for (int i = 0; i < n; ++i)
        EXPECT_LT(caption->letter(i)->xScale, 0.001) << i;
    advance(2510 - 990); // in from 1000 to 2500, every letter alike
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(caption->letter(i)->xScale, 1) << i;
        EXPECT_EQ(caption->letter(i)->y, caption->letterHome(i).y) << i;
    }
    // 300 ms into the 600 ms exit, so both the rise and the fade are under way but unfinished.
    advance(4800 - 2510); // out from 4500: up and fading
    for (int i = 0; i < n; ++i) {
        EXPECT_LT(caption->letter(i)->y, caption->letterHome(i).y) << i;
        EXPECT_LT(caption->letter(i)->alpha, 1) << i;
    }
    // Released for the same reason as above: only then does expiry show that nothing else holds
    // the caption.
    caption.reset();
    advance(5120 - 4800); // gone at 5100
    EXPECT_EQ(captions->numChildren(), 0);
    advance(20);
    EXPECT_TRUE(weak.expired());
}

TEST_F(EffectsTest, CaptionsWithoutACaptionLayerAreDropped) {
    setCaptionLayer(nullptr);
    EXPECT_EQ(
        printFall2("NOT ENOUGH FREECELLS!", {.yOffset = CAPTION_TOP, .colour = CaptionColour::Red}),
        nullptr);
    printFall("+5", 10, 10);
    // The group itself still exists and is merely no longer the caption layer, so its count can
    // show that nothing was added.
    EXPECT_EQ(captions->numChildren(), 0);
    // A dropped caption must not leave animations running either.
    EXPECT_FALSE(engine::tweens().busy());
}
