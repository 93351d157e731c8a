/*
 * Follows the back key from press to release and checks when it runs the action given to
 * androidKeyInit. The handler returns true to keep a key and false to pass it to the platform.
 * While isCreateScene is true it keeps every key; afterwards back acts on a release whose press it
 * saw on the same built screen.
 */
#include "app/back_key.h"
#include "app/globals.h"

#include <gtest/gtest.h>

namespace {

using Phase = engine::KeyEvent::Phase;

bool send(const std::string& key, Phase phase) {
    return androidKeyHandler({key, phase, false});
}

class BackKey : public ::testing::Test {
  protected:
    void SetUp() override {
        resetBackKey();
        androidKeyInit([this] { ++actions; });
    }
    int actions = 0;
};

TEST_F(BackKey, EveryKeyIsSwallowedWhileAScreenIsBeingBuilt) {
    EXPECT_TRUE(send("back", Phase::Down));
    EXPECT_TRUE(send("volumeUp", Phase::Down));
    isCreateScene = false; // the screen's enter step
    // The press began while building, so its release goes to the platform.
    EXPECT_FALSE(send("back", Phase::Up));
    EXPECT_EQ(actions, 0);
}

TEST_F(BackKey, PressAndReleaseOnABuiltScreenRunsTheActionOnce) {
    isCreateScene = false;
    EXPECT_TRUE(send("back", Phase::Down));
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(send("back", Phase::Up));
    EXPECT_EQ(actions, 1);
    // The first release used up the press, so a second one without a new press goes to the
    // platform.
    EXPECT_FALSE(send("back", Phase::Up));
    EXPECT_EQ(actions, 1);
}

TEST_F(BackKey, OtherKeysGoToThePlatform) {
    isCreateScene = false;
    for (const char* key : {"volumeUp", "volumeDown", "a", "enter"}) {
        EXPECT_FALSE(send(key, Phase::Down)) << key;
        EXPECT_FALSE(send(key, Phase::Up)) << key;
    }
    EXPECT_EQ(actions, 0);
}

TEST_F(BackKey, ANewScreenReplacesTheActionAndForgetsAHalfPress) {
    isCreateScene = false;
    send("back", Phase::Down);
    int second = 0;
    androidKeyInit([&] { ++second; });
    isCreateScene = false;
    // The press belonged to the earlier screen, so its release must not run the new action.
    EXPECT_FALSE(send("back", Phase::Up));
    send("back", Phase::Down);
    send("back", Phase::Up);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(second, 1);
}

} // namespace
