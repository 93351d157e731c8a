#pragma once
// The local HTML page view of the help screens.

#include "engine/ui/web_view.h"

#include <memory>
#include <string>

// A web view below the header, transparent at first (the caller fades it in), showing
// `page` + ".html" (and "#" + `section`) from the resources; its background shows when `opaque`.
std::shared_ptr<engine::ui::WebView> showHTML(const std::string& page,
                                              const std::string& section = {}, bool opaque = false);
