/*
 * Writes small HTML pages into the test's resource folder, opens them with showHTML and checks
 * what the web view makes of them. The fixture's pages link to each other, so taps on link texts
 * drive loading, history and the callback for external links. The other tests cover dragging,
 * drawn objects, placement, a failed load and a new size. Page content is inspected through the
 * scroller's content group, where text, images and blocks are ordinary display objects.
 */
#include "ui_fixture.h"

#include "app/html_view.h"
#include "engine/ui/scroll_view.h"

#include <SDL.h>
#include <SDL_image.h>

namespace {

const std::string STYLE = "<style>body{color:#eee;font-size:24px} a{color:#8cf}</style>";

class WebViewTest : public UiTest {
  protected:
    void SetUp() override {
        // Must come first: it sets root, which writeFile builds its paths on.
        UiTest::SetUp();
        writeFile("html/first.html",
                  "<html><head><title>First</title>" + STYLE +
                      "</head><body><h1>First page</h1><p>Go to the "
                      "<a href=\"second.html\">second page</a>.</p></body></html>");
        std::string filler;
        // Forty paragraphs make the page taller than the view, so that the anchor at its end and a
        // drag have room to scroll.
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
        // Really exists, one level above the html folder, so the link to it is refused for its
        // place and not because the file is absent.
        writeFile("outside.html", "<html><body>not for the view</body></html>");
    }

    // Searches the current page on each call, since a followed link replaces the content. The
    // assertion leaves only this helper, so a caller goes on after a missing caption.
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
    // The view can come up with alpha 0, as the last test shows, so it is made opaque before it is
    // touched.
    view->alpha = 1;

    tapLink("second page");
    EXPECT_EQ(view->title(), "Second");
    EXPECT_TRUE(view->canGoBack());

    // Links that leave the pages' folder, lead nowhere, or are not local stay on the page.
    tapLink("outside");
    tapLink("missing");
    tapLink("web");
    EXPECT_EQ(view->title(), "Second");
    // The href is passed on as written, not resolved. The missing page is not reported here at
    // all.
    EXPECT_EQ(external, (std::vector<std::string>{"../outside.html", "https://example.org/"}));

    tapLink("third, at its end");
    EXPECT_EQ(view->title(), "Third");
    // Scrolling down moves the content up, so contentY goes negative.
    EXPECT_LT(view->scroller().contentY(), -500); // opened at its anchor

    ASSERT_TRUE(view->back());
    EXPECT_EQ(view->title(), "Second");
    ASSERT_TRUE(view->back());
    EXPECT_EQ(view->title(), "First");
    // Going back adds no entry of its own, so two steps use up the history.
    EXPECT_FALSE(view->canGoBack());
    EXPECT_FALSE(view->back());
    // The callback was set after showHTML had loaded the first page, so the four are second,
    // third, second and first: going back counts as loading too.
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
    // The content follows the finger one to one: 200 up gives -200. No time is advanced, so no
    // glide is mixed in.
    EXPECT_DOUBLE_EQ(view->scroller().contentY(), -200);
}

TEST_F(WebViewTest, DrawsImagesBackgroundsAndListMarkers) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(picture);
    fs::create_directories(root / "resources/images");
    ASSERT_EQ(IMG_SavePNG(picture, (root / "resources/images/pic.png").c_str()), 0);
    SDL_FreeSurface(picture);
    writeFile("html/pictures.html",
              "<html><body style=\"margin:0\"><div style=\"background-color:#123456;height:50px\">"
              "</div><img src=\"../images/pic.png\"><ol><li>one</li><li>two</li></ol>"
              "<ul><li>dot</li></ul></body></html>");
    view = showHTML("html/pictures");
    auto& page = view->scroller().content();
    auto* image = static_cast<engine::Image*>(find(page, [](const engine::DisplayObject& o) {
        return o.kind() == engine::DisplayObject::Kind::Image;
    }));
    ASSERT_TRUE(image);
    // The src is relative to the page, so html/../images/pic.png has to fold to images/pic.png.
    EXPECT_EQ(fs::path(image->path), (root / "resources/images/pic.png").lexically_normal());
    // Without a size in the HTML the picture keeps its own 40 x 30 pixels.
    EXPECT_EQ(image->width, 40);
    EXPECT_EQ(image->height, 30);
    EXPECT_GE(image->y, 50); // below the block
    // Picked by its height of 50, as a page may hold other rectangles.
    auto* block = static_cast<engine::Rect*>(find(page, [](const engine::DisplayObject& o) {
        return o.kind() == engine::DisplayObject::Kind::Rect && o.height == 50;
    }));
    ASSERT_TRUE(block);
    // Colour parts run from 0 to 1, so the last pair, 0x56 or 86, becomes about 0.337.
    EXPECT_NEAR(block->fill.b, 0x56 / 255.0, 1e-9);
    EXPECT_EQ(block->width, 962);
    // findText matches part of a text, so this holds whether or not the marker shares an object
    // with its item.
    EXPECT_TRUE(findText(page, "1."));
    EXPECT_TRUE(findText(page, "2."));
    EXPECT_TRUE(findText(page, "dot"));
}

TEST_F(WebViewTest, ShownBelowTheHeaderTransparentAtFirst) {
    view = showHTML("html/first", "", true);
    EXPECT_EQ(view->alpha, 0);
    EXPECT_EQ(view->x, 480);
    // The middle of the 640 high screen, moved down by 52.
    EXPECT_EQ(view->y, 320 + 52);
    EXPECT_EQ(view->viewWidth(), 962);
    EXPECT_EQ(view->viewHeight(), 540);
    // A failed load must leave both the page and the history as they were.
    EXPECT_FALSE(view->load("html/none.html"));
    EXPECT_EQ(view->title(), "First");
    EXPECT_FALSE(view->canGoBack());
    // A new size lays the page out again at the new width.
    auto* heading = findText(view->scroller().content(), "First page");
    ASSERT_TRUE(heading);
    view->setSize(400, 300);
    // Looked up again because the new layout may have replaced the object found before.
    heading = findText(view->scroller().content(), "First page");
    ASSERT_TRUE(heading);
    auto* text = findText(view->scroller().content(), "second");
    ASSERT_TRUE(text);
    EXPECT_LE(text->x + text->width, 400);
    EXPECT_EQ(view->viewHeight(), 300);
}

} // namespace
