/*
 * Follows the count-down on the virtual clock through its title, its numbers, the closing veil and
 * the callback. The title takes 2500 ms and each number one second, and with three seconds the
 * veil is black at 5000 and the callback comes at 5500. The tests look at the texts in the first
 * group of the top layer and at the shared handles countDownText and countDownTimer.
 */
#include "kit_fixture.h"

#include "app/countdown.h"

class CountDownTest : public KitTest {
  protected:
    // The count-down lives in globals that outlast a test, so it is cancelled while the runtime's
    // contents are still there.
    void TearDown() override {
        countDownCancel();
        KitTest::TearDown();
    }
    // The texts the count-down shows, in the order they were made.
    static std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        if (top().numChildren() == 0) return texts;
        auto layer = std::static_pointer_cast<engine::Group>(top().child(0));
        for (auto& c : layer->children())
            if (auto t = std::dynamic_pointer_cast<engine::fx::BitmapText>(c))
                texts.push_back(t->text());
        return texts;
    }
    // A missing veil gives -1, which can't be mistaken for one that is fully transparent.
    static double veilAlpha() {
        auto veil = countDownText.veil.lock();
        return veil ? veil->alpha : -1;
    }
};

TEST_F(CountDownTest, TitleThenThreeTwoOneThenDone) {
    int done = 0;
    countDown("Challenge starts in", 3, [&] { ++done; });
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"CHALLENGE STARTS IN"});
    EXPECT_DOUBLE_EQ(veilAlpha(), 0);
    auto title = countDownText.text.lock();
    EXPECT_DOUBLE_EQ(title->xScale, 1.3);
    EXPECT_TRUE(title->isWobbling());
    // The title's letters are gone (out from 1500, 20 ms apart, 500 ms each) before the first tick.
    advance(2499);
    // The title has 17 letters, so the last one is gone at 1500 + 16 x 20 + 500 = 2320.
    EXPECT_EQ(shownTexts(), std::vector<std::string>{});
    advance(1);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"3"});
    auto three = countDownText.text.lock();
    EXPECT_DOUBLE_EQ(three->xScale, 1.5);
    EXPECT_DOUBLE_EQ(three->tint.g, 1);
    EXPECT_DOUBLE_EQ(three->tint.r, 0);
    advance(999);
    EXPECT_EQ(shownTexts().back(), "3");
    advance(1);
    EXPECT_EQ(shownTexts().back(), "2");
    advance(1000);
    EXPECT_EQ(shownTexts().back(), "1");
    EXPECT_LT(veilAlpha(), 1);
    advance(499);
    EXPECT_LT(veilAlpha(), 1);
    advance(17); // the first frame from 5000 on draws it black
    EXPECT_DOUBLE_EQ(veilAlpha(), 1);
    advance(483);
    EXPECT_EQ(done, 0);
    advance(1); // 5500
    EXPECT_EQ(done, 1);
    EXPECT_EQ(top().numChildren(), 0);
    EXPECT_FALSE(countDownText.veil.lock());
    EXPECT_FALSE(countDownTimer.isActive());
    advance(3000);
    EXPECT_EQ(done, 1);
}

TEST_F(CountDownTest, NoSecondsShowsTheTitleAndEndsAfter2500) {
    int done = 0;
    countDown("Go", 0, [&] { ++done; });
    advance(2499);
    EXPECT_EQ(done, 0);
    advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(top().numChildren(), 0);
}

TEST_F(CountDownTest, CancelDuringTheTitleOrBetweenTicksLeavesNothing) {
    // One time within the title, one between ticks, one on a tick and one just before the veil
    // turns black.
    for (engine::Millis cancelAt : {1000, 3000, 3500, 4999}) {
        int done = 0;
        countDown("Challenge starts in", 3, [&] { ++done; });
        advance(cancelAt);
        ASSERT_EQ(top().numChildren(), 1) << cancelAt;
        countDownCancel();
        EXPECT_EQ(top().numChildren(), 0) << cancelAt;
        EXPECT_FALSE(countDownText.text.lock());
        // This passes 5500, so a callback still pending would come while done exists; it is
        // captured by reference and ends with the round.
        advance(6000);
        EXPECT_EQ(done, 0) << cancelAt;
        EXPECT_EQ(top().numChildren(), 0) << cancelAt;
    }
}

TEST_F(CountDownTest, ANewCountDownReplacesARunningOne) {
    int first = 0, second = 0;
    countDown("One", 3, [&] { ++first; });
    advance(1000);
    countDown("Two", 1, [&] { ++second; });
    EXPECT_EQ(top().numChildren(), 1);
    // 2500 for the title and 1000 for the single second, counted from the second call.
    advance(3500);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}
