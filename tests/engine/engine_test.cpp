#include "engine/anim/timer.h"
#include "engine/anim/tween.h"
#include "engine/platform/browser.h"
#include "engine/platform/console.h"
#include "engine/platform/guard.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Engine : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine::runtime().start({true, 960, 640}, error)) << error;
        engine::scenes().reset();
        engine::setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override {
        engine::setConsoleSink({});
        engine::setUnhandledErrorHandler({});
        engine::scenes().reset();
    }
    std::vector<std::string> console;
};

TEST_F(Engine, AnErrorInOneCallbackStopsOnlyThatCallback) {
    std::vector<std::string> handled;
    engine::setUnhandledErrorHandler([&](const std::string& m) {
        handled.push_back(m);
        return true;
    });
    bool laterRan = false;
    engine::performWithDelay(10, [] { throw std::runtime_error("boom"); });
    // Due within the same advance as the throwing timer, so the throw must not end the loop that
    // runs the timers.
    engine::performWithDelay(20, [&] { laterRan = true; });
    engine::runtime().advance(30);
    EXPECT_TRUE(laterRan);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], "boom");
}

TEST_F(Engine, TimersFireInOrderRepeatAndCancel) {
    std::vector<int> fired;
    // A count of 0 repeats until cancelled.
    auto repeating = engine::performWithDelay(
        100, [&] { fired.push_back(100); }, 0);
    engine::performWithDelay(150, [&] { fired.push_back(150); });
    auto cancelled = engine::performWithDelay(120, [&] { fired.push_back(120); });
    cancelled.cancel();
    engine::runtime().advance(350);
    repeating.cancel();
    // Without the cancel, five more firings would follow in this stretch, at 400 to 800 ms.
    engine::runtime().advance(500);
    EXPECT_EQ(fired, (std::vector<int>{100, 150, 100, 100}));
}

TEST_F(Engine, TweensReachTheirTargetAndForgetRemovedObjects) {
    auto& stage = engine::runtime().stage();
    auto box = stage.scenes()->add<engine::Rect>(10, 10);
    auto gone = stage.scenes()->add<engine::Rect>(10, 10);
    bool boxDone = false, goneDone = false;
    // 400 ms long after a delay of 100, so it ends at 500; the two advances reach 650.
    engine::tweenTo(box, {{{engine::Prop::X, 300}, {engine::Prop::Alpha, 0.25}},
                          400,
                          100,
                          engine::Easing::OutBack,
                          [&] { boxDone = true; }});
    engine::tweenTo(
        gone, {{{engine::Prop::X, 300}}, 400, 0, engine::Easing::Linear, [&] { goneDone = true; }});
    engine::runtime().advance(50);
    EXPECT_DOUBLE_EQ(box->x, 0); // still in its delay
    // Removal at 50 ms drops the running tween together with its completion callback.
    gone->removeSelf();
    engine::runtime().advance(600);
    EXPECT_TRUE(boxDone);
    EXPECT_DOUBLE_EQ(box->x, 300);
    EXPECT_DOUBLE_EQ(box->alpha, 0.25);
    EXPECT_FALSE(goneDone);
}

TEST_F(Engine, EasingsStartAtZeroAndEndAtOne) {
    using E = engine::Easing;
    for (E e : {E::Linear, E::InQuad, E::OutQuad, E::InOutQuad, E::InCubic, E::OutCubic,
                E::InOutCubic, E::InQuart, E::OutQuart, E::InOutQuart, E::InExpo, E::OutExpo,
                E::InOutExpo, E::OutBack, E::OutElastic}) {
        // The ends must be exact: the common exponential formula 2^(10(t - 1)) gives about 0.001
        // at 0, so such a curve needs its ends set apart.
        EXPECT_DOUBLE_EQ(engine::ease(e, 0), 0);
        EXPECT_DOUBLE_EQ(engine::ease(e, 1), 1);
    }
    EXPECT_GT(engine::ease(E::OutBack, 0.8), 1.0); // overshoots
    EXPECT_NEAR(engine::ease(E::InOutQuad, 0.5), 0.5, 1e-12);
}

TEST_F(Engine, TouchesGoToTheTopmostListenerAndFollowTheFocus) {
    auto& stage = engine::runtime().stage();
    auto group = stage.scenes()->add<engine::Group>();
    group->x = 100;
    group->y = 100;
    group->rotation = 90;
    auto below = group->add<engine::Rect>(100, 40);
    auto above = group->add<engine::Rect>(100, 40);
    std::vector<std::string> hits;
    below->addTouchListener([&](engine::TouchEvent&) {
        hits.push_back("below");
        return true;
    });
    above->addTouchListener([&](engine::TouchEvent& e) {
        hits.push_back("above");
        if (e.phase == engine::TouchPhase::Began) stage.setFocus(above);
        return false; // passes on to the one below
    });
    // Turned a quarter round, the 100 x 40 rectangles stand 40 wide and 100 high at (100, 100).
    engine::runtime().touch(engine::TouchPhase::Began, 110, 140);
    EXPECT_EQ(hits, (std::vector<std::string>{"above", "below"}));
    hits.clear();
    engine::runtime().touch(engine::TouchPhase::Moved, 500, 500); // far off, but focused
    EXPECT_EQ(hits, (std::vector<std::string>{"above"}));
    // While the focus stands, the next touch would go to above wherever it fell.
    stage.setFocus(nullptr);
    hits.clear();
    // This point is 40 to the side of the centre, past the turned box's half width of 20; without
    // the rotation it would lie inside the half length of 50. The first touch, (10, 40) from the
    // centre, is the reverse case.
    engine::runtime().touch(engine::TouchPhase::Began, 140, 100); // outside the turned boxes
    EXPECT_TRUE(hits.empty());
}

// A scene that counts its visits. The counters are static because the factories make a new Blank
// for each change of scene; they outlast a test, so a test that reads them sets them to 0 first.
class Blank : public engine::Scene {
  public:
    void create(engine::Group&, const engine::SceneParams&) override {}
    void enter(const engine::SceneParams&) override { ++entered; }
    void exit() override { ++exited; }
    static inline int entered = 0, exited = 0;
};

TEST_F(Engine, TheSceneManagerRefusesAnUnknownSceneAndKeepsTheScreen) {
    engine::scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    ASSERT_TRUE(engine::scenes().gotoScene("blank"));
    EXPECT_FALSE(engine::scenes().gotoScene("nowhere", {engine::Transition::Fade, 500, {}}));
    EXPECT_EQ(engine::scenes().currentName(), "blank");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("nowhere"), std::string::npos);
}

TEST_F(Engine, AFadeEntersTheNewSceneAndDiscardsTheOldView) {
    engine::scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    Blank::entered = Blank::exited = 0;
    engine::scenes().gotoScene("blank");
    // Held from before the change, since current() gives the new scene at once afterwards.
    auto firstView = engine::scenes().current()->view;
    engine::scenes().gotoScene("blank", {engine::Transition::SlideLeft, 300, {}});
    EXPECT_EQ(Blank::exited, 1);
    EXPECT_FALSE(firstView->isRemoved()); // still sliding out
    engine::runtime().advance(320);
    EXPECT_TRUE(firstView->isRemoved());
    EXPECT_EQ(Blank::entered, 2);
    EXPECT_EQ(engine::scenes().previousName(), "blank");
}

TEST_F(Engine, ASceneThatComesDuringAFadeEndsItAndTouchesWorkAfterwards) {
    engine::scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });
    Blank::entered = Blank::exited = 0;
    engine::scenes().gotoScene("blank");
    auto firstView = engine::scenes().current()->view;
    engine::scenes().gotoScene("blank", {engine::Transition::Fade, 500, {}});
    auto secondView = engine::scenes().current()->view;
    engine::runtime().advance(100);
    engine::scenes().gotoScene("blank", {engine::Transition::Fade, 300, {}});
    // The interrupted scene was entered, then left, in that order.
    EXPECT_EQ(Blank::entered, 2);
    // Two exits, the first scene's and the interrupted one's. The third scene is entered later,
    // while its own fade runs on, which brings the entries to 3 below.
    EXPECT_EQ(Blank::exited, 2);
    EXPECT_TRUE(firstView->isRemoved());
    engine::runtime().advance(400);
    EXPECT_TRUE(secondView->isRemoved());
    EXPECT_EQ(Blank::entered, 3);
    EXPECT_FALSE(engine::scenes().inTransition());
    // A block taken by the interrupted fade and not given back would leave touches dead from here
    // on.
    EXPECT_EQ(engine::runtime().stage().touchBlocks, 0);
}

} // namespace

namespace {

TEST_F(Engine, OnlyWebAndMailAddressesAreHandedToTheDesktop) {
    engine::clearOpenedURLs();
    // The scheme is matched in either case and the address is kept unchanged. A space or line
    // break refuses it, as do a leading option and a scheme with nothing after it.
    const std::pair<std::string, bool> cases[] = {
        {"https://store.example/app?id=7&x=1", true},
        {"HTTP://store.example/", true},
        {"mailto:friend@example.org?subject=Hello", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"-a https://store.example/", false},
        {"https://store.example/a b", false},
        {"https://store.example/\n--x", false},
        {"https://", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& [url, opens] : cases) {
        // Emptied for each case, so the count below belongs to this address: none when it opens,
        // one line when it is refused.
        console.clear();
        EXPECT_EQ(engine::openURL(url), opens) << url;
        EXPECT_EQ(console.size(), opens ? 0u : 1u) << url;
        if (opens) expected.push_back(url);
    }
    // Without a window nothing reaches the desktop; the addresses are kept in order.
    EXPECT_EQ(engine::openedURLs(), expected);
}

} // namespace
