#pragma once
// The help screen: one local HTML page under a header with a title and a back button, as a
// scene of its own (from the main menu) or as a modal overlay over the screen that opened it.
//
// Parameters: "url" (the page's path without ".html"), "anchor", "title" (HELP when absent),
// "isOverlay", "needBackGround" (no visible effect).

#include "engine/anim/tween.h"
#include "engine/scene/scene.h"
#include "engine/ui/web_view.h"

#include <functional>
#include <memory>

class Help : public engine::Scene {
  public:
    void create(engine::Group& screen, const engine::SceneParams& params) override;
    void enter(const engine::SceneParams& params) override;
    void exit() override;
    void destroy() override;

  private:
    void addBackButton(engine::Group& screen);
    void fadeIn();
    // The page before in the view's history, else closing the help.
    void back();
    void close();

    bool isOverlay_ = false;
    bool closing_ = false;
    // The back action of the screen under the overlay, given back when the overlay closes.
    std::function<void()> underneathBack_;
    std::shared_ptr<engine::ui::WebView> webView_;
    engine::Tween fade_;
};
