/*
 * Drives particle emitters on the virtual clock and counts what is alive at chosen times. An
 * emitter is created, given a particle type with a rate and a duration, and started; after that
 * the library moves, fades and removes its particles as frames pass. Most expected counts follow
 * from the birth times, which lie 1000 / rate ms apart from the start on, and from each particle's
 * life. The library's state is shared by all emitters, so some tests also ask whether anything is
 * alive or still updating.
 */
#include "kit_fixture.h"

#include "game/suit_particles.h"

#include "engine/fx/particles.h"
#include "engine/platform/random.h"

using engine::fx::Emitter;
using engine::fx::ParticleType;

namespace {

// A particle that only lives its life: no fading, no leaving the screen.
ParticleType steady(engine::Millis life) {
    ParticleType t;
    t.name = "steady";
    t.image = "images/rest/particleSpade.png";
    t.imageWidth = t.imageHeight = 256;
    t.lifeTime = life;
    t.scaleStart = 0.1;
    t.killOutsideScreen = false;
    return t;
}

} // namespace

class ParticlesTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // The fixed seed makes the random draws the same in every run, so the checks on positions
        // are repeatable.
        engine::seedRandom(7);
    }
};

TEST_F(ParticlesTest, ABurstEmitsRateTimesDurationParticlesTheFirstAtOnce) {
    struct Case {
        double rate;
        engine::Millis duration;
        int count;
    } cases[] = {{12, 600, 8}, {20, 800, 16}, {10, 1000, 10}};
    // Births fall within the duration, its end excluded: at 12 a second they come at 0, 83, ...,
    // 583, which makes 8 in 600 ms, and at 10 a second the one due at 1000 no longer comes.
    for (const Case& c : cases) {
        auto emitter = engine::fx::createEmitter("burst", 480, 320);
        emitter->attach(steady(5000), c.rate, c.duration);
        emitter->start();
        // The first particle is born inside start(), before the clock moves.
        EXPECT_EQ(emitter->particleCount(), 1) << c.rate;
        EXPECT_TRUE(emitter->isEmitting());
        advance(c.duration + 100);
        EXPECT_EQ(emitter->particleCount(), c.count) << c.rate;
        EXPECT_FALSE(emitter->isEmitting());
        engine::fx::cleanUp(emitter);
    }
}

TEST_F(ParticlesTest, ParticlesLiveTheirLifeAndThenTheLibraryGoesIdle) {
    auto emitter = engine::fx::createEmitter("life", 480, 320);
    emitter->attach(steady(2000), 12, 600); // born at 0, 83, ..., 583
    emitter->start();
    ASSERT_TRUE(engine::fx::particlesUpdating());
    advance(1990);
    EXPECT_EQ(emitter->particleCount(), 8);
    // Those two ended at 2000 and 2083; the third, born at 167, lasts until 2167.
    advance(150); // 2140: those born at 0 and 83 are gone
    EXPECT_EQ(emitter->particleCount(), 6);
    // The last, born at 583, ended at 2583.
    advance(500); // 2640: all gone
    EXPECT_EQ(emitter->particleCount(), 0);
    EXPECT_EQ(emitter->layer()->numChildren(), 0);
    EXPECT_FALSE(engine::fx::particlesUpdating()) << "an idle library asks for no frames";
    // A new start wakes it again.
    emitter->start();
    EXPECT_TRUE(engine::fx::particlesUpdating());
}

TEST_F(ParticlesTest, AFadedOutParticleDiesBeforeItsLifeEnds) {
    ParticleType t = steady(2000);
    t.fadeOutSpeed = -1.5;
    t.fadeOutDelay = 700; // from alpha 1: gone after about 700 + 667 ms
    auto emitter = engine::fx::createEmitter("fade", 480, 320);
    emitter->attach(t, 1, 500);
    emitter->start();
    advance(1000);
    ASSERT_EQ(emitter->particleCount(), 1);
    // After 300 ms of fading alpha is 0.55. The tolerance of 0.03 is 20 ms of fading, a little
    // more than one frame.
    EXPECT_NEAR(emitter->layer()->child(0)->alpha, 1 - 1.5 * 0.3, 0.03);
    // At 1400 the alpha has reached zero, 600 ms before the life would end.
    advance(400);
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(ParticlesTest, TheSuitBurstFadesInGrowsTurnsAndDiesWithinItsLife) {
    auto emitter = engine::fx::createEmitter("1", 480, 320);
    emitter->attach(suitParticleType("1", "images/rest/particleSpade.png", 2000, 0.15), 12, 600);
    emitter->start();
    advance(300);
    auto first = emitter->layer()->child(0);
    EXPECT_GT(first->alpha, 0.8);
    EXPECT_GT(first->xScale, 0.07);
    EXPECT_LT(first->y, 320) << "emitted upward";
    // The last particle was born at 583 and could live until 2583, so an empty screen at 2000
    // comes from the fading.
    advance(1700); // 2000: the fade-out has ended every particle of the burst
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
}

TEST_F(ParticlesTest, ParticlesLeavingTheScreenAreRemovedWhenAsked) {
    for (bool kill : {true, false}) {
        ParticleType t = steady(3000);
        t.velocityStart = 1000; // upward, off the top in well under a second
        t.killOutsideScreen = kill;
        auto emitter = engine::fx::createEmitter("edge", 480, 100);
        // A rate of 10 over 100 ms gives a single particle, as the second would be due at the
        // excluded end.
        emitter->attach(t, 10, 100);
        emitter->start();
        advance(1000);
        // Its life of 3000 is not over yet, so the flag alone makes the difference.
        EXPECT_EQ(emitter->particleCount(), kill ? 0 : 1) << kill;
        engine::fx::cleanUp(emitter);
    }
}

TEST_F(ParticlesTest, ALineEmitsAlongTheEmitterAndGravityPullsDown) {
    ParticleType snow = steady(15000);
    snow.shape = engine::fx::EmissionShape::Line;
    snow.shapeRadius = 960;
    snow.weight = 0.1;
    auto emitter = engine::fx::createEmitter("snow", 0, -32);
    emitter->attach(snow, 50, 1000);
    emitter->start();
    advance(1000);
    auto& layer = *emitter->layer();
    ASSERT_EQ(layer.numChildren(), 50);
    double minX = 1e9, maxX = -1e9;
    for (auto& p : layer.children()) {
        minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
        EXPECT_GE(p->y, -32);
    }
    // The line starts at the emitter's x of 0 and runs to the right for shapeRadius; it is not
    // centred on the emitter.
    EXPECT_GE(minX, 0);
    EXPECT_LE(maxX, 960);
    EXPECT_GT(maxX - minX, 600) << "spread along the line";
    // From rest, 0.1 x 100 units/s² for the first particle's 1 s: 5 units down.
    EXPECT_NEAR(layer.child(0)->y, -32 + 5, 0.5);
}

TEST_F(ParticlesTest, DelayStopRateAndMove) {
    auto emitter = engine::fx::createEmitter("ctl", 100, 100);
    emitter->attach(steady(10000), 10, 10000, 300);
    emitter->start();
    EXPECT_EQ(emitter->particleCount(), 0);
    advance(310);
    EXPECT_EQ(emitter->particleCount(), 1);
    emitter->x = 500;
    // The last birth was at 300, so the next come at 350, 400, 450 and 500, five in all at 510.
    // Had the old gap of 100 ms been waited out first, there would be four.
    emitter->setRate(20); // the next one 50 ms after the last
    advance(200);
    EXPECT_EQ(emitter->particleCount(), 5);
    EXPECT_DOUBLE_EQ(emitter->layer()->child(4)->x, 500);
    EXPECT_DOUBLE_EQ(emitter->layer()->child(0)->x, 100) << "a particle out stays where it is";
    // Stopping ends the births long before the duration does, but the five already out live on.
    emitter->stop();
    advance(500);
    EXPECT_EQ(emitter->particleCount(), 5);
    EXPECT_FALSE(emitter->isEmitting());
}

TEST_F(ParticlesTest, TheEmitterScaleSizesNewParticles) {
    auto emitter = engine::fx::createEmitter("zoom", 480, 320);
    emitter->attach(steady(5000), 1, 2000);
    // Set before start(), because the first particle is born there and takes 0.1 x 2 as its scale.
    emitter->scale = 2;
    emitter->start();
    advance(20);
    EXPECT_DOUBLE_EQ(emitter->layer()->child(0)->xScale, 0.2);
}

TEST_F(ParticlesTest, CleanUpRemovesEverythingAndTheEmitterStaysSilent) {
    auto a = engine::fx::createEmitter("1", 200, 200);
    auto b = engine::fx::createEmitter("2", 300, 200);
    for (auto& e : {a, b}) {
        e->attach(steady(5000), 20, 1000);
        e->start();
    }
    advance(200);
    EXPECT_EQ(engine::fx::findEmitter("2"), b);
    // Fetched before the clean-up, so that the layer can still be asked afterwards whether it was
    // removed.
    auto layer = a->layer();
    engine::fx::cleanUp(a);
    EXPECT_TRUE(layer->isRemoved());
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_TRUE(a->isReleased());
    // A released emitter ignores a start, so a handle kept too long does no harm.
    a->start();
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_GT(b->particleCount(), 0);
    engine::fx::cleanUpAll();
    EXPECT_EQ(engine::fx::findEmitter("2"), nullptr);
    EXPECT_EQ(engine::fx::particlesAlive(), 0);
    EXPECT_FALSE(engine::fx::particlesUpdating());
}

TEST_F(ParticlesTest, ALayerRemovedWithItsScreenEndsTheEmitterQuietly) {
    auto view = top().add<engine::Group>();
    // The emitter's layer goes inside the given group and so disappears together with it.
    auto emitter = engine::fx::createEmitter("menu", 100, 500, 0, view.get());
    emitter->attach(steady(3000), 20, 800);
    emitter->start();
    advance(100);
    view->removeSelf();
    // The frames after the removal let the library find out that the layer is gone. The particles
    // had 3000 ms to live, so their age does not explain the zero.
    advance(100);
    EXPECT_EQ(emitter->particleCount(), 0);
    EXPECT_FALSE(emitter->isEmitting());
    emitter->start();
    EXPECT_EQ(emitter->particleCount(), 0);
}
