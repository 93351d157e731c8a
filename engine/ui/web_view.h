#pragma once
// A web view of local HTML pages. Pages are laid out by litehtml and drawn as ordinary display
// objects (texts, rectangles, images), so they scale, fade and hit-test like everything else.
// Dragging scrolls the page; a tap on a link to another local page opens it in the view and adds
// it to the view's history; "#name" links scroll to that place.

#include "engine/display/display.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class ScrollView;
class PageContainer;

struct WebViewOptions {
    double width = 960, height = 540;
    bool opaque = false; // a white page background; otherwise what lies behind shows through
};

class WebView : public Group {
  public:
    explicit WebView(const WebViewOptions& options);
    ~WebView() override;

    // Opens a page: a path (absolute, or relative to the resource folder), optionally followed by
    // "#" and an anchor. Links may lead only to pages inside the first page's folder. Returns
    // false, changing nothing, when the page cannot be read.
    bool load(const std::string& url);
    bool canGoBack() const { return history_.size() > 1; }
    // Opens the previous page of the history; returns false when there is none.
    bool back();
    void setSize(double width, double height);
    double viewWidth() const { return options_.width; }
    double viewHeight() const { return options_.height; }
    // The page shown, as loaded (with its anchor).
    std::string url() const { return history_.empty() ? std::string() : history_.back(); }
    std::string title() const;
    ScrollView& scroller() { return *scroll_; }

    // Called with the url whenever a page starts loading (also when going back).
    std::function<void(const std::string&)> onStartedLoading;
    // Called with links the view does not open itself (other schemes, pages outside its folder).
    std::function<void(const std::string&)> onExternalLink;

    // Follows a link as a tap would (href as written in the page).
    void followLink(const std::string& href);

  private:
    bool open(const std::string& url, bool addToHistory);
    void layout();
    void scrollToAnchor(const std::string& anchor);
    void tapAt(double pageX, double pageY);

    WebViewOptions options_;
    std::shared_ptr<ScrollView> scroll_;
    std::unique_ptr<PageContainer> container_;
    std::vector<std::string> history_;
    std::filesystem::path root_, page_;
    std::string pendingLink_;
    bool stopsGlide_ = false;
};

} // namespace engine::ui
