// The help pages as a scene and as an overlay: the header and its title, the page fading in at
// every page start, and the back action walking the page history before it closes the help.

#include "hub_fixture.h"

#include "engine/ui/scroll_view.h"
#include "engine/ui/web_view.h"

#include <map>

namespace {

class HelpTest : public HubTest {
  protected:
    // The page sits directly in the stage's top layer and not in the help's own view, so it is
    // searched for there by type. A null result is how the tests see that the help has taken its
    // page away.
    static std::shared_ptr<engine::ui::WebView> webView() {
        for (const auto& child : engine::runtime().stage().top()->children())
            if (auto page = std::dynamic_pointer_cast<engine::ui::WebView>(child)) return page;
        return nullptr;
    }
    // Takes the overlay drawn last, so one must be showing; calling back() on an empty list is
    // undefined.
    static engine::Group& overlay() {
        return static_cast<engine::Group&>(
            *engine::runtime().stage().overlays()->children().back());
    }
};

TEST_F(HelpTest, BackWalksThePageHistoryToTheFirstPageThenClosesTheScene) {
    land(SCENE_MAIN_MENU);
    go(SCENE_MAIN_MENU);
    ASSERT_TRUE(engine::scenes().gotoScene(
        SCENE_HELP, {ANIM_SLIDE_DOWN, 500, {{"url", std::string("html/contact")}}}));
    // 750 ms covers both the 500 ms slide and the page's fade, which ends at 200 + 500 = 700 ms.
    advance(750);
    EXPECT_TRUE(hasText(view(), HELP));
    auto page = webView();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->url().ends_with("html/contact.html"));
    // The page fades in after 200 ms, over 500 ms, also after a link.
    EXPECT_EQ(page->alpha, 1);
    // Two links in a row make a history of three pages: contact, challengeMode, leaderboards. No
    // time passes between them, so the fade is measured from the last page start.
    page->followLink("challengeMode.html");
    page->followLink("leaderboards.html");
    EXPECT_EQ(page->alpha, 0);
    advance(199);
    EXPECT_EQ(page->alpha, 0);
    // This makes 500 ms since the page start, which is 300 ms into the fade, so the page is partly
    // visible. The next 250 ms pass its end at 700 ms.
    advance(301);
    EXPECT_GT(page->alpha, 0);
    EXPECT_LT(page->alpha, 1);
    advance(250);
    EXPECT_EQ(page->alpha, 1);

    // The back key and the header's button take the same path through the history, one page for
    // each press.
    backKey();
    EXPECT_TRUE(page->url().ends_with("html/challengeMode.html"));
    tap(view(), "back");
    EXPECT_TRUE(page->url().ends_with("html/contact.html"));
    EXPECT_EQ(current(), SCENE_HELP);
    // The first page has nothing before it, so this press closes the help. The page goes and the
    // main menu becomes current at once, while the transition itself still needs time to end.
    tap(view(), "back");
    EXPECT_FALSE(webView());
    EXPECT_EQ(current(), SCENE_MAIN_MENU);
    advance(520);
    EXPECT_FALSE(engine::scenes().inTransition());
}

TEST_F(HelpTest, AnOverlayClosesBackToTheSameScreenInTheSameState) {
    land(SCENE_CHALLENGE_MODE);
    go(SCENE_CHALLENGE_MODE);
    // The pointer is kept to show later that the very same scene object is current, and not a new
    // one of the same name.
    auto* under = engine::scenes().current();
    auto underView = under->view;
    underView->findByName("landing")->x = 123; // some state of the screen underneath
    // The flag is set by hand here before the overlay opens, and closing the help has to put it
    // back to 0.
    Global.overlayOn = 1;
    ASSERT_TRUE(
        engine::scenes().showOverlay(SCENE_HELP, {ANIM_FADE,
                                                  200,
                                                  {{"url", std::string("html/challengeMode")},
                                                   {"title", HELP + " - " + PLAY_CHALLENGE},
                                                   {"isOverlay", true},
                                                   {"needBackGround", true}}}));
    advance(250);
    EXPECT_EQ(engine::scenes().overlayName(), SCENE_HELP);
    EXPECT_TRUE(hasText(overlay(), "Help - Online challenge"));
    // The screen underneath takes no touch while the help covers it.
    auto landing = underView->findByName("landing");
    // The listener fails the test if it ever runs, so the tap below has to be stopped by the
    // overlay's background.
    landing->addTouchListener([](engine::TouchEvent&) {
        ADD_FAILURE() << "a touch went through the help";
        return true;
    });
    tap(*landing);

    backKey();
    EXPECT_FALSE(webView());
    advance(520);
    EXPECT_EQ(engine::scenes().overlayName(), "");
    EXPECT_EQ(Global.overlayOn, 0);
    EXPECT_EQ(engine::scenes().current(), under);
    EXPECT_EQ(underView->findByName("landing")->x, 123);
    // The first back press was used up by the help and must not have reached the screen underneath
    // as well.
    EXPECT_EQ(Landing::backPresses, 0);
    // The screen's own back action is its own again.
    backKey();
    EXPECT_EQ(Landing::backPresses, 1);
}

TEST_F(HelpTest, AnOverlayHasAnOpaquePageAndItsBackButtonWalksBackAfterAnInPageLink) {
    land(SCENE_CHALLENGE_MODE);
    go(SCENE_CHALLENGE_MODE);
    Global.overlayOn = 1;
    ASSERT_TRUE(engine::scenes().showOverlay(
        SCENE_HELP,
        {ANIM_FADE, 200, {{"url", std::string("html/leaderboards")}, {"isOverlay", true}}}));
    advance(750);
    // Nothing of the screen underneath shows through the text.
    auto page = std::dynamic_pointer_cast<engine::Rect>(overlay().findByName("help page"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->fill.a, 1);
    EXPECT_EQ(page->alpha, 1);
    EXPECT_TRUE(page->coversScreen);

    auto web = webView();
    ASSERT_TRUE(web);
    // The link scrolls the page up past the header, under the back button.
    web->followLink("#views");
    ASSERT_LT(web->scroller().contentY(), -100);
    tap(overlay(), "back");
    EXPECT_TRUE(web->url().ends_with("html/leaderboards.html"));
    EXPECT_EQ(engine::scenes().overlayName(), SCENE_HELP);
    tap(overlay(), "back");
    EXPECT_FALSE(webView());
    advance(520);
    EXPECT_EQ(engine::scenes().overlayName(), "");
}

TEST_F(HelpTest, ALongTitleIsShrunkToStayClearOfTheCornerButtons) {
    land(SCENE_MAIN_MENU);
    std::map<std::string, std::pair<double, double>> scales;
    for (const std::string& title : {HELP, HELP + " - " + PLAY_CHALLENGE}) {
        go(SCENE_MAIN_MENU);
        go(SCENE_HELP, {{"url", std::string("html/contact")}, {"title", title}});
        std::vector<engine::DisplayObject*> found;
        collect(
            view(),
            [&title](const engine::DisplayObject& o) {
                return o.kind() == engine::DisplayObject::Kind::Text &&
                       static_cast<const engine::Text&>(o).text() == title;
            },
            found);
        ASSERT_EQ(found.size(), 1u) << title;
        auto& caption = static_cast<engine::Text&>(*found[0]);
        double x0, y0, x1, y1, bx0, by0, bx1, by1;
        caption.localBounds(x0, y0, x1, y1);
        view().findByName("back")->localBounds(bx0, by0, bx1, by1);
        EXPECT_GE(x0, bx1) << title;
        EXPECT_LE(x1, Global.screenWidth - bx1) << title;
        scales[title] = {caption.xScale, caption.yScale};
    }
    // Shrunk both ways alike.
    auto [shortX, shortY] = scales[HELP];
    auto [longX, longY] = scales[HELP + " - " + PLAY_CHALLENGE];
    EXPECT_LT(longY, shortY);
    EXPECT_NEAR(longX / longY, shortX / shortY, 1e-9);
}

} // namespace
