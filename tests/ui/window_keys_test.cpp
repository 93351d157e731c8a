// A confirm window's buttons by keys: chosen by Tab and the arrows, pressed by Enter.

#include "ui_fixture.h"

#include "engine/ui/window.h"

#include <vector>

namespace {

void press(const std::string& name, bool shift = false) {
    engine::runtime().key(name, engine::KeyEvent::Phase::Down, shift);
    engine::runtime().key(name, engine::KeyEvent::Phase::Up, shift);
}

TEST_F(UiTest, AWindowsButtonsAreChosenByTabAndTheArrowsAndPressedByEnter) {
    std::vector<int> pressed;
    engine::ui::ConfirmOptions options;
    options.name = "w";
    options.caption = "Sure?";
    options.buttons = {{"YES"}, {"NO"}, {"LATER"}};
    options.onPress = [&](int button) { pressed.push_back(button); };
    auto window = engine::ui::showConfirm(options);
    auto frame = window->findByName("keyChoice");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible);
    // Enter with nothing chosen is not the window's.
    EXPECT_FALSE(engine::runtime().key("enter", engine::KeyEvent::Phase::Down));

    press("tab");
    EXPECT_TRUE(frame->isVisible);
    double first = frame->x;
    press("right");
    press("right");
    press("right"); // round to the first again
    EXPECT_EQ(frame->x, first);
    press("left");
    press("enter");
    press("tab", true);
    press("space");
    EXPECT_EQ(pressed, (std::vector<int>{3, 2}));

    engine::ui::destroyWindow("w");
    EXPECT_FALSE(engine::runtime().key("tab", engine::KeyEvent::Phase::Down));
}

} // namespace
