/*
 * Holds the one theme the toolkit shares, with helpers that choose a font, fit text and parse
 * sizes. The theme is created with its defaults on first use, and setTheme() replaces it in place,
 * so references from theme() see the new values.
 */
#include "engine/ui/theme.h"

#include "engine/backend/canvas.h"

#include <charconv>
#include <system_error>

namespace engine::ui {
namespace {

Theme& current() {
    static Theme value;
    return value;
}

} // namespace

void setTheme(Theme theme) {
    current() = std::move(theme);
}
const Theme& theme() {
    return current();
}

const std::string& boldFontOrRegular() {
    // With an error code, a failed lookup does not throw and simply selects the regular font.
    std::error_code ec;
    const Theme& t = theme();
    return std::filesystem::exists(resolveResource("fonts/" + t.boldFont), ec) ? t.boldFont
                                                                               : t.font;
}

void fitText(Text& text, double maxWidth) {
    text.wrapWidth = 0;
    text.measure();
    if (text.width <= maxWidth) return;
    text.wrapWidth = maxWidth;
    text.measure();
}

double percentOf(const std::string& text, double whole, double fallback) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For a whole of 200, "45%" gives 90 and "120" gives 120, while "45px", "-5" and "0" give the
    // fallback.
    if (ec != std::errc() || value <= 0) return fallback;
    std::string_view rest(end, text.data() + text.size() - end);
    if (rest == "%") return whole * value / 100;
    return rest.empty() ? value : fallback;
}

} // namespace engine::ui
