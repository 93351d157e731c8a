#include "ui_fixture.h"

#include "app/html_view.h"
#include "engine/ui/scroll_view.h"

namespace {

const std::string STYLE = "<style>body{color:#eee;font-size:24px} a{color:#8cf}</style>";

class WebViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        writeFile("html/first.html",
                  "<html><head><title>First</title>" + STYLE +
                      "</head><body><h1>First page</h1><p>Go to the "
                      "<a href=\"second.html\">second page</a>.</p></body></html>");
        std::string filler;
        for (int i = 0; i < 40; ++i)
            filler += "<p>Line " + std::to_string(i) + "</p>";
        writeFile("html/second.html",
                  "<html><head><title>Second</title>" + STYLE +
                      "</head><body><ul><li><a href=\"third.html#end\">third, at its end</a></li>"
                      "<li><a href=\"../outside.html\">outside</a></li>"
                      "<li><a href=\"missing.html\">missing</a></li>"
                      "<li><a href=\"https://example.org/\">web</a></li></ul></body></html>");
        writeFile("html/third.html", "<html><head><title>Third</title>" + STYLE + "</head><body>" +
                                         filler + "<h2 id=\"end\">The end</h2></body></html>");
        writeFile("outside.html", "<html><body>not for the view</body></html>");
    }

    void tapLink(const std::string& caption) {
        auto* link = findText(view->scroller().content(), caption);
        ASSERT_TRUE(link) << caption;
        tap(*link);
    }

    std::shared_ptr<engine::ui::WebView> view;
};

TEST_F(WebViewTest, LinksBuildAHistoryThatBackWalksFirst) {
    view = showHTML("html/first");
    std::vector<std::string> started, external;
    view->onStartedLoading = [&](const std::string& url) { started.push_back(url); };
    view->onExternalLink = [&](const std::string& href) { external.push_back(href); };
    EXPECT_EQ(view->title(), "First");
    EXPECT_FALSE(view->canGoBack());
    view->alpha = 1;

    tapLink("second page");
    EXPECT_EQ(view->title(), "Second");
    EXPECT_TRUE(view->canGoBack());

    // Links that leave the pages' folder, lead nowhere, or are not local stay on the page.
    tapLink("outside");
    tapLink("missing");
    tapLink("web");
    EXPECT_EQ(view->title(), "Second");
    EXPECT_EQ(external, (std::vector<std::string>{"../outside.html", "https://example.org/"}));

    tapLink("third, at its end");
    EXPECT_EQ(view->title(), "Third");
    EXPECT_LT(view->scroller().contentY(), -500); // opened at its anchor

    ASSERT_TRUE(view->back());
    EXPECT_EQ(view->title(), "Second");
    ASSERT_TRUE(view->back());
    EXPECT_EQ(view->title(), "First");
    EXPECT_FALSE(view->canGoBack());
    EXPECT_FALSE(view->back());
    EXPECT_EQ(started.size(), 4u);
    EXPECT_EQ(started.back(), "html/first.html");
}

TEST_F(WebViewTest, DragScrollsThePageInsteadOfFollowingALink) {
    view = showHTML("html/third");
    view->alpha = 1;
    auto& rt = engine::runtime();
    auto* line = findText(view->scroller().content(), "Line 10");
    ASSERT_TRUE(line);
    auto p = centre(*line);
    rt.touch(engine::TouchPhase::Began, p.x, p.y);
    rt.touch(engine::TouchPhase::Moved, p.x, p.y - 200);
    rt.touch(engine::TouchPhase::Ended, p.x, p.y - 200);
    EXPECT_DOUBLE_EQ(view->scroller().contentY(), -200);
}

TEST_F(WebViewTest, ShownBelowTheHeaderTransparentAtFirst) {
    view = showHTML("html/first", "", true);
    EXPECT_EQ(view->alpha, 0);
    EXPECT_EQ(view->x, 480);
    EXPECT_EQ(view->y, 320 + 52);
    EXPECT_EQ(view->viewWidth(), 962);
    EXPECT_EQ(view->viewHeight(), 540);
    EXPECT_FALSE(view->load("html/none.html"));
    EXPECT_EQ(view->title(), "First");
}

} // namespace
