#pragma once
// The game's command line.

#include "protocol/deck_text.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    bool windowChosen = false; // --window or --fullscreen was given
    bool offline = false;      // the connection counts as down whatever the machine says
    std::optional<std::string> documents, temporary, resources, settingsFile;
    std::optional<std::uint64_t> seed;
    std::optional<protocol::Deck> deal; // every quick game deals this order
    std::optional<int> dealNumber;      // the start goes into a quick game on this classic deal
    bool printDeal = false;             // print the layout that would be dealt, and exit
    std::optional<std::string> screenshot;
    long long screenshotAfter = 0;
    std::optional<std::string> createInitDb;
    std::vector<std::string> settingOverrides; // key=value
};

// Parses argv; on failure returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();

// Where the resources are when --resources is not given: resources/ beside the program when it
// runs from the build folder, else share/brindle-freecell beside the folder it is installed in
// (bin/ or games/ below the prefix).
std::filesystem::path defaultResourceFolder(const std::filesystem::path& programFolder);
