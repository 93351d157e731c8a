/*
 * Puts a web view on the stage's top group and loads a local page into it; page "help" with
 * section "rules" loads help.html#rules.
 */
#include "app/html_view.h"

#include "engine/runtime.h"

std::shared_ptr<engine::ui::WebView> showHTML(const std::string& page, const std::string& section,
                                              bool opaque) {
    const auto& area = engine::runtime().content();
    engine::ui::WebViewOptions options;
    options.width = area.width + 2;
    options.height = area.height - 100;
    options.opaque = opaque;
    // Like a native view, it floats above the screens until it is removed.
    auto view = engine::runtime().stage().top()->add<engine::ui::WebView>(options);
    view->x = area.width / 2.0;
    // At a content height of 640 the view is 540 tall and centred at 372, so it runs from 102 to
    // 642.
    view->y = area.height / 2.0 + 52;
    view->alpha = 0;
    view->load(page + ".html" + (section.empty() ? "" : "#" + section));
    return view;
}
