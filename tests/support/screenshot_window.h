#pragma once
// The window the screenshot tests draw in and where their pictures go: full HD into
// <build>/screenshots/, or with BRINDLE_SCREENSHOT_SIZE=WIDTHxHEIGHT that window into
// <build>/screenshots/WIDTHxHEIGHT/, to look at every screen at another size
// (scripts/screenshots.sh takes the sizes players use).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

struct ScreenshotWindow {
    int width = 1920, height = 1080;
    std::filesystem::path folder;

    std::filesystem::path file(const std::string& name) const { return folder / name; }
};

inline const ScreenshotWindow& screenshotWindow() {
    static const ScreenshotWindow window = [] {
        ScreenshotWindow w;
        w.folder = std::filesystem::path(BRINDLE_RESOURCE_DIR).parent_path() / "screenshots";
        const char* size = std::getenv("BRINDLE_SCREENSHOT_SIZE");
        int width = 0, height = 0;
        char rest = 0;
        if (size && std::sscanf(size, "%dx%d%c", &width, &height, &rest) == 2 && width > 0 &&
            height > 0) {
            w.width = width;
            w.height = height;
            w.folder /= size;
        }
        std::filesystem::create_directories(w.folder);
        return w;
    }();
    return window;
}
