/*
 * Drives the suit bursts, the snow and the captions on the virtual clock and reads the results
 * from the emitters, the particle counts and the stage tree. A suit's emitter is found under its
 * number, "1" to "4", between particleInit and particleCleanUp; the snow's is found as "snow"
 * after start until cleanUp. Time moves when a test calls advance, and the fixture seeds the
 * random numbers, so the random rates and places repeat from run to run.
 */
#include "effects_fixture.h"

#include <cmath>

using engine::fx::findEmitter;

TEST_F(EffectsTest, EachSuitHasAnEmitterThatBurstsTwelveASecondFor600MsWhereTheCardWent) {
    particleInit();
    const char* images[] = {"particleSpade", "particleHeart", "particleDiamond", "particleClub"};
    for (int suit = 1; suit <= 4; ++suit) {
        auto emitter = findEmitter(std::to_string(suit));
        ASSERT_TRUE(emitter) << suit;
        particleScale(static_cast<Suit>(suit), 0.5 + 0.1 * suit);
        particleEmitter(100.0 * suit, 200, static_cast<Suit>(suit));
        EXPECT_EQ(emitter->x, 100.0 * suit);
        EXPECT_EQ(emitter->y, 200);
        EXPECT_EQ(emitter->scale, 0.5 + 0.1 * suit);
        ASSERT_EQ(emitter->particleCount(), 1) << suit; // the first at once
        auto flake = std::static_pointer_cast<engine::Image>(emitter->layer()->child(0));
        EXPECT_NE(flake->path.find(std::string("images/rest/") + images[suit - 1] + ".png"),
                  std::string::npos);
        EXPECT_EQ(flake->width, 256);
    }
    advance(700); // born at 0, 83, ..., 583
    // One birth every 1000 / 12 = 83.3 ms puts the eighth at 583 ms. A ninth would come at 667,
    // past the 600 ms burst but inside the 700 advanced, so a burst that ran on would be counted.
    for (int suit = 1; suit <= 4; ++suit) {
        auto emitter = findEmitter(std::to_string(suit));
        EXPECT_EQ(emitter->particleCount(), 8) << suit;
        EXPECT_FALSE(emitter->isEmitting()) << suit;
    }
    // Each lives at most two seconds; the library then asks for no more frames.
    advance(2000);
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
    EXPECT_FALSE(engine::fx::particlesUpdating());
    // A second card of the same suit bursts again.
    particleEmitter(50, 60, Suit::Heart);
    // Heart is suit 2. The count is 1 and not 9 because the eight earlier particles have died.
    EXPECT_EQ(findEmitter("2")->particleCount(), 1);
}

TEST_F(EffectsTest, ABurstBeforeTheEmittersExistOrAfterTheyAreReleasedShowsNothing) {
    particleScale(Suit::Spade, 2);
    particleEmitter(10, 10, Suit::Spade);
    particleEmitter(10, 10, Suit::None);
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
    particleInit();
    particleCleanUp();
    particleEmitter(10, 10, Suit::Spade);
    EXPECT_EQ(findEmitter("1"), nullptr);
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
}

TEST_F(EffectsTest, SnowStartsFromAMiddleRateAndTheRateStaysWithinItsBoundsAfterItsFirstChange) {
    // The win's parameters: the first rate is 7.5 give or take up to 4, unclamped.
    snow.init(5, 10, 4, 10000);
    double first = snow.rate();
    EXPECT_GE(first, 3.5);
    EXPECT_LE(first, 11.5);
    // 7.5 plus a whole step from -4 to 4 ends in .5. The upper end, 11.5, lies above the maximum
    // of 10.
    EXPECT_EQ(first - std::floor(first), 0.5);
    snow.start();
    auto emitter = findEmitter("snow");
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->x, 0);
    EXPECT_EQ(emitter->y, -32);
    // Flakes come at that rate until the first change, along the whole top edge.
    advance(9990);
    // 9990 ms stops just short of the first change at 10000, so one rate holds throughout: 7.5 a
    // second would give about 75 flakes, give or take one.
    EXPECT_NEAR(emitter->particleCount(), first * 10, 1.01);
    double left = 1e9, right = -1e9;
    for (auto& flake : emitter->layer()->children())
        left = std::min(left, flake->x), right = std::max(right, flake->x);
    EXPECT_LT(left, Global.screenWidth * 0.2);
    EXPECT_GT(right, Global.screenWidth * 0.8);
    snow.cleanUp();

    // Over many short periods every change stays in [5, 10], and the bounds are reached.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        // Seeding comes before init because init already draws the first rate.
        engine::seedRandom(seed);
        snow.init(5, 10, 4, 100);
        snow.start();
        bool low = false, high = false;
        for (int period = 0; period < 300; ++period) {
            // One period per step shows every change. The rate is read after the first change,
            // since the starting value may lie outside 5 to 10.
            advance(100);
            ASSERT_GE(snow.rate(), 5) << seed << " " << period;
            ASSERT_LE(snow.rate(), 10) << seed << " " << period;
            low = low || snow.rate() == 5;
            high = high || snow.rate() == 10;
        }
        EXPECT_TRUE(low && high) << seed;
        snow.cleanUp();
    }
}

TEST_F(EffectsTest, LeavingTheGameScreenMidFlightLeavesNothingBehindAndNothingFiresLater) {
    printFall2("NOT ENOUGH FREECELLS!", {.yOffset = CAPTION_TOP, .colour = CaptionColour::Red});
    printFall2("CONGRATULATIONS!", {.yOffset = captionAboveMiddle(0.85 * 180),
                                    .outDelay = CAPTION_STAYS,
                                    .colour = CaptionColour::Green,
                                    .scale = 1.3});
    printFall("+7", 600, 100);
    particleInit();
    particleEmitter(300, 200, Suit::Diamond);
    snow.init(5, 10, 4, 10000);
    snow.start();
    advance(300);
    // Weak pointers, so that the list itself keeps nothing alive and expired() tells whether a
    // tween, a timer or the tree still holds a caption or letter.
    std::vector<std::weak_ptr<engine::DisplayObject>> shown;
    for (auto& caption : captions->children()) {
        shown.push_back(caption);
        for (auto& letter : std::static_pointer_cast<engine::Group>(caption)->children())
            shown.push_back(letter);
    }
    ASSERT_EQ(captions->numChildren(), 3);
    ASSERT_GT(engine::fx::particlesAlive(), 1);

    // The fixture's TearDown makes these three calls again, so each has to bear being called
    // twice.
    removeCaptions();
    particleCleanUp();
    snow.cleanUp();

    EXPECT_EQ(captions->numChildren(), 0);
    EXPECT_FALSE(engine::tweens().busy());
    EXPECT_EQ(engine::timers().nextDue(), -1);
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
    EXPECT_FALSE(engine::fx::particlesUpdating());
    for (const char* name : {"1", "2", "3", "4", "snow"})
        EXPECT_EQ(findEmitter(name), nullptr) << name;
    EXPECT_EQ(snow.rate(), 0);
    // Only the view is left in the scene layer: the emitters took their layers with them.
    EXPECT_EQ(engine::runtime().stage().scenes()->numChildren(), 1);
    // Twice the snow's 10000 ms period: a rate change left behind would come due in here.
    advance(20000);
    EXPECT_EQ(captions->numChildren(), 0);
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
    for (auto& weak : shown)
        EXPECT_TRUE(weak.expired());
}
