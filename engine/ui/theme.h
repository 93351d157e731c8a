#pragma once
// The widget toolkit's look: one theme for every window, control, alert, text field and web view.

#include "engine/display/display.h"

#include <functional>
#include <string>

namespace engine::ui {

struct Theme {
    std::string font = "ARIALN.ttf";
    std::string boldFont = "ARIALNB.ttf"; // falls back to `font` when the face is not shipped
    double captionSize = 24;              // window titles
    double widgetSize = 20;               // buttons, labels, controls, alerts
    Color panel{0.07, 0.17, 0.11, 0.97};
    Color titleBar{0.04, 0.11, 0.07, 1};
    Color edge{0.80, 0.56, 0.30, 1};
    Color text{0.96, 0.94, 0.87, 1};
    Color button{0.13, 0.33, 0.20, 1};
    Color buttonEdge{0.80, 0.56, 0.30, 1};
    Color accent{0.98, 0.80, 0.42, 1};
    Color track{0.02, 0.07, 0.04, 0.85};
    Color dim{0, 0, 0, 0.45}; // behind modal windows and alerts
    // The toolkit's own sounds (switch toggles); the game routes them to its widget channel.
    std::function<void()> playClick;
};

void setTheme(Theme theme);
const Theme& theme();
// The bold face when the theme's bold font file is shipped, else the regular one.
const std::string& boldFontOrRegular();

// Lets the text wrap at `maxWidth` only when one line would be wider: the canvas draws a wrapped
// text across its whole wrap width, so a short wrapped text would come out squeezed.
void fitText(Text& text, double maxWidth);

// "45%" of `whole`, or a plain number of content units; `fallback` when the text is neither.
double percentOf(const std::string& text, double whole, double fallback);

} // namespace engine::ui
