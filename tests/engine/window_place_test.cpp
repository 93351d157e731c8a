// Where a kept window place is restored on the displays there are now, and the headless
// backend's window: the places it is given, the content that follows them, the handler told of
// each move, and the keys a window reports with their modifiers.

#include "engine/platform/window_place.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::DisplayArea;
using engine::WindowPlace;

TEST(WindowPlace, KeptPlacesFittedOntoTheDisplaysThereAreNow) {
    const std::vector<DisplayArea> one{{0, 0, 1920, 1080}};
    // A second display to the left of the primary, a little lower.
    const std::vector<DisplayArea> two{{0, 0, 1920, 1080}, {-1280, 100, 1280, 1024}};
    const engine::MinimumSize minimum{720, 480};
    struct Case {
        const char* what;
        WindowPlace kept;
        std::vector<DisplayArea> displays;
        WindowPlace restored;
    };
    const Case cases[] = {
        {"inside a display: as kept", {100, 50, 1000, 600}, one, {100, 50, 1000, 600}},
        {"on the second display: as kept", {-1200, 200, 1000, 600}, two, {-1200, 200, 1000, 600}},
        {"the second display gone: centred on the primary",
         {-1200, 200, 1000, 600},
         one,
         {460, 240, 1000, 600}},
        {"far off to the right", {5000, 50, 1000, 600}, one, {460, 240, 1000, 600}},
        {"half off the bottom: moved up onto it",
         {100, 800, 1000, 600},
         one,
         {100, 480, 1000, 600}},
        {"across two displays: onto the one it covers most",
         {-300, 150, 1000, 600},
         two,
         {0, 150, 1000, 600}},
        {"larger than the display: the display's size",
         {-50, -50, 2560, 1440},
         one,
         {0, 0, 1920, 1080}},
        {"smaller than the minimum: the minimum", {10, 10, 300, 200}, one, {10, 10, 720, 480}},
        {"no displays known: as kept", {5000, 50, 1000, 600}, {}, {5000, 50, 1000, 600}},
        {"full screen and maximised states are kept",
         {5000, 50, 1000, 600, true, true},
         one,
         {460, 240, 1000, 600, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::placeOnDisplays(c.kept, c.displays, minimum), c.restored) << c.what;
}

class HeadlessWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine::runtime().start({true, 1280, 720}, error)) << error;
    }
    void TearDown() override { engine::runtime().shutdown(); }
};

TEST_F(HeadlessWindow, StandsForAWindowThatTakesThePlacesItIsGiven) {
    auto& runtime = engine::runtime();
    EXPECT_EQ(runtime.windowPlace(), (WindowPlace{320, 180, 1280, 720}))
        << "centred on its display";
    EXPECT_EQ(runtime.displays(), (std::vector<DisplayArea>{{0, 0, 1920, 1080}}));
    std::vector<WindowPlace> told;
    runtime.setWindowPlaceHandler([&told](const WindowPlace& place) { told.push_back(place); });

    runtime.placeWindow({40, 30, 1000, 600});
    EXPECT_EQ(runtime.content().pixelWidth, 1000) << "the content follows the window's size";
    runtime.moveWindow(60, 70);
    runtime.resize(1100, 650);
    runtime.placeWindow({60, 70, 1100, 650, true});
    EXPECT_EQ(runtime.content().pixelWidth, 1920) << "full screen fills the display";
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[1], (WindowPlace{60, 70, 1000, 600}));
    EXPECT_EQ(told[2], (WindowPlace{60, 70, 1100, 650}));
    EXPECT_EQ(told[3], (WindowPlace{60, 70, 1100, 650, true}));
}

TEST_F(HeadlessWindow, AKeyArrivesWithTheModifiersTheWindowReported) {
    std::vector<engine::KeyEvent> heard;
    engine::runtime().addKeyListener([&heard](const engine::KeyEvent& key) {
        heard.push_back(key);
        return true;
    });
    engine::BackendEvent event;
    event.type = engine::BackendEvent::Type::Key;
    event.key = {"z", engine::KeyEvent::Phase::Down, true, true};
    engine::runtime().deliver(event);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].isCtrlDown) << "Ctrl+Z is not a plain Z";
    EXPECT_TRUE(heard[0].isShiftDown);
}

} // namespace
