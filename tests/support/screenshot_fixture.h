#pragma once
// A screenshot test through the real start-up: the game launched in the screenshot window with the
// console quiet and the start fade over; `capture` writes a picture into the screenshot folder.

#include "support/game_fixture.h"
#include "support/screenshot_window.h"

#include "engine/platform/console.h"
#include "engine/runtime.h"

#include <string>

class ScreenshotFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::setConsoleSink([](const std::string&) {});
        const auto& window = screenshotWindow();
        startRuntime(window.width, window.height);
        launch(thisMachine(window.width, window.height));
        engine::runtime().advance(600);
    }
    void TearDown() override {
        engine::setConsoleSink({});
        GameFixture::TearDown();
    }
    static void capture(const std::string& name) {
        EXPECT_TRUE(engine::runtime().capture(screenshotWindow().file(name + ".png")));
    }
};
