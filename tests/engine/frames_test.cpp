// Frames are presented only when the display tree looks different, at most one per refresh.

#include "engine/anim/timer.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using engine::runtime;

class Frames : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(runtime().start({true, 960, 640}, error)) << error;
        auto& scenes = *runtime().stage().scenes();
        group = scenes.add<engine::Group>();
        card = group->add<engine::Image>("images/card.png", 50, 70);
        label = group->add<engine::Text>("0:00", "font", 20);
        hidden = group->add<engine::Text>("hidden", "font", 20);
        hidden->isVisible = false;
        back = group->add<engine::Rect>(10, 10);
        group->insert(0, back);
        runtime().advance(100);
    }

    // Frames presented while a timer makes the change and the clock runs on.
    std::uint64_t framesFor(const std::function<void()>& change) {
        auto before = runtime().framesDrawn();
        engine::performWithDelay(10, change);
        runtime().advance(1000);
        return runtime().framesDrawn() - before;
    }

  public:
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Image> card;
    std::shared_ptr<engine::Text> label, hidden;
    std::shared_ptr<engine::Rect> back;
};

TEST_F(Frames, OneFrameForEachChangeThatShowsAndNoneForOneThatDoesNot) {
    struct Case {
        const char* what;
        std::function<void(Frames&)> change;
        std::uint64_t frames;
    };
    const Case cases[] = {
        {"nothing", [](Frames&) {}, 0},
        {"a value set to what it was", [](Frames& f) { f.card->x = f.card->x; }, 0},
        {"the text of a hidden label", [](Frames& f) { f.hidden->setText("1:00"); }, 0},
        {"a label at no strength, moved",
         [](Frames& f) { f.hidden->isVisible = true, f.hidden->alpha = 0, f.hidden->x += 40; }, 0},
        {"position", [](Frames& f) { f.card->x += 1; }, 1},
        {"scale", [](Frames& f) { f.card->xScale = 0.5; }, 1},
        {"rotation", [](Frames& f) { f.card->rotation = 3; }, 1},
        {"alpha", [](Frames& f) { f.card->alpha = 0.5; }, 1},
        {"tint",
         [](Frames& f) {
             f.card->tint = {1, 0, 0, 1};
         },
         1},
        {"text", [](Frames& f) { f.label->setText("0:01"); }, 1},
        {"picture", [](Frames& f) { f.card->path = "images/other.png"; }, 1},
        {"fill",
         [](Frames& f) {
             f.back->fill = {0, 0, 0, 1};
         },
         1},
        {"shown", [](Frames& f) { f.hidden->isVisible = true; }, 1},
        {"added", [](Frames& f) { f.group->add<engine::Rect>(5, 5); }, 1},
        {"removed", [](Frames& f) { f.label->removeSelf(); }, 1},
        {"reordered", [](Frames& f) { f.back->toFront(); }, 1},
        {"the window resized", [](Frames&) { runtime().resize(1200, 640); }, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_EQ(framesFor([&] { c.change(*this); }), c.frames);
    }
}

TEST_F(Frames, ARepeatingTimerThatChangesNothingNeverPresents) {
    auto before = runtime().framesDrawn();
    int ticks = 0;
    engine::performWithDelay(
        500, [&] { ++ticks, hidden->setText(std::to_string(ticks)); }, 0);
    runtime().advance(10000);
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(runtime().framesDrawn(), before);
}

TEST_F(Frames, ManyEventsInOneRefreshCostOneFrame) {
    // A pointer at 1000 Hz moving a card for a second: one frame per refresh, not per event.
    auto before = runtime().framesDrawn();
    for (int ms = 0; ms < 1000; ++ms) {
        card->x += 1;
        runtime().touch(engine::TouchPhase::Moved, card->x, card->y);
        runtime().advance(1);
    }
    auto frames = runtime().framesDrawn() - before;
    EXPECT_LE(frames, 61u);
    EXPECT_GE(frames, 59u);
}

} // namespace
