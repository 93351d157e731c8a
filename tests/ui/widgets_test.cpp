#include "ui_fixture.h"

#include "engine/ui/alert.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_view.h"

#include <cmath>

namespace {

using engine::TouchPhase;

TEST_F(UiTest, SliderMovesInStepsAndSnapsSetValues) {
    auto& scene = *engine::runtime().stage().scenes();
    auto slider = scene.add<engine::ui::Slider>(engine::ui::SliderOptions{
        .length = 300, .minimum = 0, .maximum = 100, .step = 10, .value = 70});
    slider->x = 100, slider->y = 300;
    std::vector<double> seen;
    slider->onChange = [&](double v) { seen.push_back(v); };
    EXPECT_EQ(slider->value(), 70);

    auto& rt = engine::runtime();
    // The track is 300 long from x = 100, so 70 lies at x = 310. The touch begins on the present
    // value and reports no change.
    rt.touch(TouchPhase::Began, 100 + 300 * 0.70, 300);
    // Each move of 7 is about 2.3 in value, so several moves fall within one step of 10 and must
    // not report it twice.
    for (double x = 100 + 300 * 0.70; x >= 100 + 300 * 0.12; x -= 7)
        rt.touch(TouchPhase::Moved, x, 300);
    rt.touch(TouchPhase::Moved, 20, 330); // beyond the start, off the track: the minimum
    rt.touch(TouchPhase::Ended, 20, 330);
    ASSERT_FALSE(seen.empty());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(std::fmod(seen[i], 10), 0) << seen[i];
        if (i) {
            EXPECT_NE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_EQ(seen.front(), 60);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_EQ(slider->value(), 0);

    // Values set from code are rounded to the nearest step, 73 to 70, and held within the range,
    // 140 to 100.
    slider->setValue(73);
    EXPECT_EQ(slider->value(), 70);
    slider->setValue(140);
    EXPECT_EQ(slider->value(), 100);
}

TEST_F(UiTest, SwitchTogglesOnReleaseOverIt) {
    auto& scene = *engine::runtime().stage().scenes();
    auto toggle = scene.add<engine::ui::Switch>(400, false);
    toggle->x = 500, toggle->y = 200;
    std::vector<bool> seen;
    toggle->onChange = [&](bool on) { seen.push_back(on); };
    engine::runtime().tap(520, 200);
    engine::runtime().tap(800, 200); // the whole row takes touches
    auto& rt = engine::runtime();
    rt.touch(TouchPhase::Began, 520, 200);
    rt.touch(TouchPhase::Moved, 520, 400);
    rt.touch(TouchPhase::Ended, 520, 400); // released off the switch
    // Two entries for three touches: the taps switch on and off again, and the touch released 200
    // lower adds nothing.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->isOn());
}

class ScrollViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::ui::ScrollViewOptions options;
        // With 3000 of content in a window of 540, contentY runs from 0 down to -2460.
        options.width = 960, options.height = 540, options.scrollHeight = 3000,
        options.friction = 0.99;
        view = engine::runtime().stage().scenes()->add<engine::ui::ScrollView>(options);
        view->y = 100;
        row = view->content().add<engine::Rect>(960, 30);
        row->setAnchor(0, 0);
        row->y = 200;
        // Taking the focus at the start keeps later moves coming to the row. handOver is asked
        // before the release is counted, so a touch that became a scroll does not also choose the
        // row.
        row->addTouchListener([this](engine::TouchEvent& event) {
            auto& stage = engine::runtime().stage();
            if (event.phase == TouchPhase::Began) stage.setFocus(row);
            if (view->handOver(event)) return true;
            if (event.phase == TouchPhase::Ended) ++chosen;
            return true;
        });
    }
    std::shared_ptr<engine::ui::ScrollView> view;
    std::shared_ptr<engine::Rect> row;
    int chosen = 0;
};

TEST_F(ScrollViewTest, ChildKeepsItsTouchUntilAVerticalMoveOfMoreThanTen) {
    auto& rt = engine::runtime();
    // Row at content y 200..230, the view at screen y 100: the row is at 300..330.
    rt.touch(TouchPhase::Began, 480, 315);
    rt.touch(TouchPhase::Moved, 530, 325); // 10 down, sideways too: still the row's
    EXPECT_EQ(rt.stage().focus(), row);
    EXPECT_EQ(view->contentY(), 0);
    rt.touch(TouchPhase::Moved, 530, 304); // 11 up: handed over
    EXPECT_EQ(rt.stage().focus(), view);
    // The distance is measured from where the touch began: 304 - 315 = -11, including the part
    // moved before the view took over.
    EXPECT_EQ(view->contentY(), -11);
    rt.touch(TouchPhase::Moved, 530, 215);
    rt.touch(TouchPhase::Ended, 530, 215);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(view->contentY(), -100);

    // A touch without a vertical move stays a tap on the row.
    advance(2000);
    auto y = row->contentPosition().y + 15;
    rt.tap(480, y);
    EXPECT_EQ(chosen, 1);
}

TEST_F(ScrollViewTest, FlingGlidesWithFrictionAndStopsAtTheEnd) {
    auto& rt = engine::runtime();
    rt.touch(TouchPhase::Began, 480, 600);
    for (int i = 1; i <= 5; ++i) {
        // Time has to pass between moves to give the finger a speed: 40 units every 16 ms, or 2.5
        // per ms.
        advance(16);
        rt.touch(TouchPhase::Moved, 480, 600 - 40 * i);
    }
    rt.touch(TouchPhase::Ended, 480, 400);
    const double released = view->contentY();
    advance(300);
    EXPECT_LT(view->contentY(), released - 100); // still moving after the finger left
    advance(20000);
    EXPECT_GE(view->contentY(), 540 - 3000); // never rests past the end
    const double rested = view->contentY();
    advance(1000);
    // An equal position a second later shows that the glide has ended, not merely slowed.
    EXPECT_EQ(view->contentY(), rested);
}

TEST_F(ScrollViewTest, TheWheelThrowsTheContentAsADragWouldAndOnlyOverTheWindow) {
    auto& rt = engine::runtime();
    // Over a row, the view takes it: the content glides on down the page and comes to rest.
    rt.wheel(480, 315, -1);
    advance(50);
    const double early = view->contentY();
    EXPECT_LT(early, 0);
    advance(5000);
    const double oneNotch = view->contentY();
    EXPECT_LT(oneNotch, early);
    advance(1000);
    EXPECT_EQ(view->contentY(), oneNotch);
    // Notches while it glides add up; back up, it springs back to the top and rests there.
    rt.wheel(480, 400, -1);
    advance(20);
    rt.wheel(480, 400, -1);
    advance(5000);
    EXPECT_LT(view->contentY() - oneNotch, 2 * oneNotch);
    rt.wheel(480, 400, 40);
    advance(10000);
    EXPECT_EQ(view->contentY(), 0);
    // Above the window (the header's place) it scrolls nothing.
    rt.wheel(480, 50, -1);
    advance(1000);
    EXPECT_EQ(view->contentY(), 0);
    // Nor while a finger holds the content.
    rt.touch(TouchPhase::Began, 480, 600);
    rt.wheel(480, 600, -1);
    advance(1000);
    EXPECT_EQ(view->contentY(), 0);
    rt.touch(TouchPhase::Ended, 480, 600);
}

TEST_F(ScrollViewTest, ScrollToArrivesInTheGivenTimeWithinTheRange) {
    view->scrollTo(-1000, 600);
    advance(300);
    EXPECT_GT(view->contentY(), -1000);
    EXPECT_LT(view->contentY(), 0);
    // Makes 620 ms in all, a little beyond the 600 asked for.
    advance(320);
    EXPECT_DOUBLE_EQ(view->contentY(), -1000);
    // A duration of 0 takes effect at once, without advance, and the far target is cut to -2460.
    // The row at 200..230 then lies more than 2000 above the window.
    view->scrollTo(-99999, 0);
    EXPECT_DOUBLE_EQ(view->contentY(), 540 - 3000);
    // Rows wholly outside the window are hidden while they are out of it.
    EXPECT_FALSE(row->isVisible);
    view->scrollTo(0, 0);
    EXPECT_TRUE(row->isVisible);
}

TEST_F(UiTest, AlertBlocksTouchesBelowAndAnswersAfterClosing) {
    auto& rt = engine::runtime();
    // Covers the whole screen, so a touch the alert let through would be counted wherever it
    // landed.
    auto target = rt.stage().scenes()->add<engine::Rect>(960, 640);
    target->setAnchor(0, 0);
    int touched = 0;
    target->addTouchListener([&](engine::TouchEvent&) { return ++touched, true; });
    // Also above a modal window of the top layer.
    int answer = 0, shownAtAnswer = -1;
    auto alert =
        engine::ui::showAlert("Error (e4)", "Please try again.", {"Cancel", "OK"}, [&](int n) {
            answer = n;
            shownAtAnswer = engine::ui::alertsShown();
        });
    rt.tap(10, 10);
    rt.tap(480, 320);
    EXPECT_EQ(touched, 0);
    auto* ok = findText(*alert, "OK");
    ASSERT_TRUE(ok);
    tap(*ok);
    EXPECT_EQ(answer, 2);
    // The alert is already gone from the count when the callback runs, so a handler can tell that
    // none is left.
    EXPECT_EQ(shownAtAnswer, 0);
    rt.tap(10, 10);
    EXPECT_EQ(touched, 2); // began and ended
}

} // namespace
