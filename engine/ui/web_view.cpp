#include "engine/ui/web_view.h"

#include "engine/backend/canvas.h"
#include "engine/platform/bounded_file.h"
#include "engine/platform/console.h"
#include "engine/runtime.h"
#include "engine/ui/page_container.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {
namespace {

// Splits "page.html#part" into the page and the anchor.
std::pair<std::string, std::string> splitAnchor(const std::string& url) {
    auto hash = url.find('#');
    if (hash == std::string::npos) return {url, {}};
    return {url.substr(0, hash), url.substr(hash + 1)};
}

bool hasScheme(const std::string& href) {
    auto colon = href.find(':');
    if (colon == std::string::npos || colon < 2) return false; // a drive letter is no scheme
    // The colon must come before any path, query or anchor mark: "mailto:x" has a scheme,
    // "page.html?t=1:2" has none.
    return href.find_first_of("/?#") > colon;
}

bool inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    // Compares the paths as text, so both must be normalised already. From "/a/web", the file
    // "/a/web/img/x.html" gives "img/x.html" and is inside, while "/a/other.html" gives
    // "../other.html" and is not.
    auto rel = file.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

WebView::WebView(const WebViewOptions& options)
    : options_(options), container_(std::make_unique<PageContainer>()) {
    ScrollViewOptions scroll;
    scroll.width = options.width;
    scroll.height = options.height;
    scroll.friction = 0.97;
    scroll.cullPartial = true;
    if (options.opaque) scroll.background = Color{1, 1, 1, 1};
    scroll_ = add<ScrollView>(scroll);
    // The web view is centred on its position, but a scroll view's position is its top-left
    // corner, hence the shift by half the size.
    scroll_->x = -options.width / 2;
    scroll_->y = -options.height / 2;
    container_->onAnchorClick = [this](const std::string& href) { pendingLink_ = href; };
}

WebView::~WebView() = default;

std::string WebView::title() const {
    return container_->caption();
}

bool WebView::load(const std::string& url) {
    return open(url, true);
}

bool WebView::back() {
    if (!canGoBack()) return false;
    // The last entry is the page being left, so the one before it becomes the last. It is opened
    // without being added, or it would be listed twice.
    history_.pop_back();
    return open(history_.back(), false);
}

bool WebView::open(const std::string& url, bool addToHistory) {
    auto [pagePart, anchor] = splitAnchor(url);
    std::filesystem::path file =
        pagePart.empty() ? page_ : resolveResource(pagePart).lexically_normal();
    auto html = readBoundedFile(file, DOCUMENT_LIMIT);
    if (!html) {
        consoleLine("web view: cannot open " + file.string());
        return false;
    }
    if (history_.empty()) root_ = file.parent_path();
    page_ = file;
    if (addToHistory) history_.push_back(url);
    if (onStartedLoading) onStartedLoading(url);
    container_->parse(html.bytes, file.parent_path());
    layout();
    scroll_->scrollTo(0, 0);
    if (!anchor.empty()) scrollToAnchor(anchor);
    return true;
}

void WebView::layout() {
    Group& content = scroll_->content();
    content.removeAll();
    // Under the page, one surface takes the page's touches: taps follow links, drags scroll.
    auto surface = content.add<Rect>(options_.width, options_.height);
    surface->setAnchor(0, 0);
    surface->alpha = 0;
    surface->isHitTestable = true;
    // A plain pointer, so the surface's own listener does not keep it alive.
    Rect* hit = surface.get();
    surface->addTouchListener([this, hit](TouchEvent& event) {
        Stage& stage = runtime().stage();
        if (event.phase == TouchPhase::Began) {
            stage.setFocus(hit->shared_from_this());
            // A touch that stops a gliding page only stops it.
            stopsGlide_ = scroll_->stopMoving();
        }
        // Once a drag is handed over, the scroll view has the focus, so the end of that touch does
        // not count as a tap.
        if (scroll_->handOver(event)) return true;
        if (event.phase == TouchPhase::Ended && stage.focus().get() == hit && !stopsGlide_) {
            stage.setFocus(nullptr);
            // The inverse matrix takes the scroll offset into account: with the content at -300, a
            // tap 50 below the window's top is at 350 on the page.
            Point page = scroll_->content().worldMatrix().inverse().apply({event.x, event.y});
            tapAt(page.x, page.y);
        } else if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
            stage.setFocus(nullptr);
        }
        return true;
    });
    const double pageHeight = container_->render(content, options_.width, options_.height);
    // The height is known only after rendering. It is at least the window's, so the empty part
    // below a short page still takes touches.
    surface->height = std::max(pageHeight, options_.height);
    scroll_->setScrollHeight(pageHeight);
    runtime().invalidate();
}

void WebView::tapAt(double pageX, double pageY) {
    auto* document = container_->document();
    if (!document) return;
    litehtml::position::vector redraw;
    int atX = static_cast<int>(pageX), atY = static_cast<int>(pageY);
    // The same point measured from the window's top, 350 - 300 = 50 in the case above. Nothing
    // scrolls sideways, so x serves for both.
    int clientY = static_cast<int>(pageY + scroll_->contentY());
    // Cleared first, so a tap that hits no link cannot follow an older one.
    pendingLink_.clear();
    document->on_mouse_over(atX, atY, atX, clientY, redraw);
    document->on_lbutton_down(atX, atY, atX, clientY, redraw);
    document->on_lbutton_up(atX, atY, atX, clientY, redraw);
    // Opened only now: the page must not be replaced while litehtml is still handling the click.
    if (!pendingLink_.empty()) followLink(std::exchange(pendingLink_, {}));
}

void WebView::followLink(const std::string& href) {
    if (href.empty()) return;
    if (href[0] == '#') {
        // The old anchor is cut off before the new one is added: "page.html#a" and "#b" make
        // "page.html#b".
        auto page = splitAnchor(url()).first;
        open(page + href, true);
        return;
    }
    auto [pagePart, anchor] = splitAnchor(href);
    // Links are relative to the current page's folder. Normalising resolves "../" before the
    // folder test, so "../index.html" on a page in "web/docs" becomes "web/index.html" and passes
    // if the root is "web".
    std::filesystem::path file = (page_.parent_path() / pagePart).lexically_normal();
    if (hasScheme(href) || !inside(root_, file)) {
        if (onExternalLink) onExternalLink(href);
        return;
    }
    open(file.string() + (anchor.empty() ? "" : "#" + anchor), true);
}

void WebView::scrollToAnchor(const std::string& anchor) {
    auto* document = container_->document();
    if (!document || !document->root()) return;
    auto target = document->root()->select_one("#" + anchor);
    // An element with that id comes first, then an older style named anchor.
    if (!target) target = document->root()->select_one("a[name=\"" + anchor + "\"]");
    if (!target) return;
    // A target 500 down the page asks for an offset of -500. scrollTo() clamps it, so a target
    // near the end stops at the last full window.
    scroll_->scrollTo(-target->get_placement().y, 0);
}

void WebView::setSize(double viewWidth, double viewHeight) {
    options_.width = viewWidth;
    options_.height = viewHeight;
    scroll_->x = -viewWidth / 2;
    scroll_->y = -viewHeight / 2;
    scroll_->setViewSize(viewWidth, viewHeight);
    // The page is rendered again because its line breaks and height depend on the width.
    if (container_->document()) layout();
}

} // namespace engine::ui
