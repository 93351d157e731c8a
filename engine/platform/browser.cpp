/*
 * Hands an address to the desktop through SDL once it has passed a check of its scheme and
 * characters. In a headless run an accepted address is stored in a list that callers can read and
 * clear.
 */
#include "engine/platform/browser.h"

#include "engine/platform/console.h"
#include "engine/runtime.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::vector<std::string> opened;

bool hasScheme(const std::string& url, const std::string& scheme) {
    // The scheme alone is refused: "sms:" has four characters, not more than four.
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char want, char have) {
        return want == std::tolower(static_cast<unsigned char>(have));
    });
}

bool isOpenable(const std::string& url) {
    bool plain = std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and
        // would count as blanks.
        return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
    });
    return plain && (hasScheme(url, "http://") || hasScheme(url, "https://") ||
                     hasScheme(url, "mailto:") || hasScheme(url, "sms:"));
}

} // namespace

bool openURL(const std::string& url) {
    if (!isOpenable(url)) {
        consoleLine("browser: not an address to open: \"" + url + "\"");
        return false;
    }
    if (runtime().isHeadless()) {
        opened.push_back(url);
        return true;
    }
    // SDL hands the address to the desktop's opener as one argument, never through a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        consoleLine("browser: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& openedURLs() {
    return opened;
}

void clearOpenedURLs() {
    opened.clear();
}

} // namespace engine
