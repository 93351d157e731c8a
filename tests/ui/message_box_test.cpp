/*
 * Tests the game's message box through the running UI: each test opens boxes with msgBox, advances
 * the clock so they can settle, and then looks up the window by its MSGBOX name. Buttons are found
 * by caption and tapped, or the box is closed with closeConfirm, and the stage is checked for
 * boxes left over.
 */
#include "ui_fixture.h"

#include "app/constants.h"
#include "app/message_box.h"
#include "app/screen_kit.h"
#include "engine/ui/window.h"

namespace {

// Counts by name among the top layer's direct children, so a second box left under the first is
// noticed, which a lookup by name would not show.
int boxesShown() {
    int count = 0;
    for (auto& child : engine::runtime().stage().top()->children())
        count += child->name == MSGBOX;
    return count;
}

TEST_F(UiTest, MessageBoxAnswersWithTheButtonNumberAfterClosing) {
    const std::vector<std::pair<std::string, int>> cases{{YES, 1}, {NO, 2}};
    for (const auto& [caption, expected] : cases) {
        int answered = 0;
        bool closedBeforeAnswer = false;
        msgBox("Finish", "Leave this game?", [&](int button) {
            answered = button;
            // Looked up inside the callback, because only there can the test tell that the window
            // was gone before the answer came.
            closedBeforeAnswer = engine::ui::findWindow(MSGBOX) == nullptr;
        });
        advance(300);
        auto box = engine::ui::findWindow(MSGBOX);
        ASSERT_TRUE(box);
        auto* button = findText(*box, caption);
        ASSERT_TRUE(button) << caption;
        // Touches off the box are swallowed and answer nothing.
        engine::runtime().tap(20, 20);
        EXPECT_EQ(answered, 0);
        tap(*button);
        EXPECT_EQ(answered, expected) << caption;
        EXPECT_TRUE(closedBeforeAnswer) << caption;
        EXPECT_EQ(boxesShown(), 0);
    }
}

TEST_F(UiTest, OkMessageBoxHasOneButtonAndCloses) {
    msgBox("Sorry", "Not enough coins for this background.\nPlay, collect and come back soon.", OK,
           "65%");
    advance(300);
    auto box = engine::ui::findWindow(MSGBOX);
    ASSERT_TRUE(box);
    EXPECT_FALSE(findText(*box, YES));
    auto* ok = findText(*box, OK);
    ASSERT_TRUE(ok);
    tap(*ok);
    EXPECT_EQ(boxesShown(), 0);
}

TEST_F(UiTest, NewMessageBoxReplacesTheShownOneAndRemovesLoading) {
    showLoading("Please wait...");
    msgBox("First", "one", OK);
    EXPECT_FALSE(loadingPage.expired()); // the first box leaves the overlay alone
    msgBox("Second", "two", [](int) {});
    // Time for the overlay to fade and the replaced box to go.
    advance(520);
    EXPECT_TRUE(loadingPage.expired()); // the second one faded it out
    EXPECT_EQ(boxesShown(), 1);
    auto box = engine::ui::findWindow(MSGBOX);
    EXPECT_TRUE(findText(*box, "two"));
    EXPECT_FALSE(findText(*box, "one"));
    closeConfirm();
    EXPECT_EQ(boxesShown(), 0);
    closeConfirm(); // nothing left to close
}

} // namespace
