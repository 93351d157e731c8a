// brindle-freecell: the game. A real window by default; --headless runs the same code with no
// window on the virtual clock.

#include "app/config.h"
#include "app/device.h"
#include "game/quick_deals.h"
#include "protocol/deal_number.h"
#include "startup/lifecycle.h"
#include "startup/options.h"
#include "startup/resource_check.h"
#include "startup/window_keeper.h"
#include "storage/db.h"

#include "engine/anim/timer.h"
#include "engine/net/connection.h"
#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/runtime.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <system_error>
#include <unistd.h>

namespace {

// Used in messages, as the `--version` name and as the key for the default documents and temporary
// folders, so changing it also changes what those folder lookups are given.
const std::string APP_NAME = "brindle-freecell";

// Follows the kernel's link to the running program, so the result does not depend on the directory
// the game was started from. If the link cannot be read, the current directory stands in.
std::filesystem::path executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// Success is judged by `ec` and the folder test, not by the result of create_directories, which is
// false for a folder that already existed.
bool prepareFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        std::cerr << APP_NAME << ": cannot use folder " << folder << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

// The layout the start would deal: the given one, or a random classic deal from the seed.
protocol::Deck dealToPrint(const Options& options) {
    if (options.deal) return *options.deal;
    if (options.dealNumber) return protocol::classicDeal(*options.dealNumber);
    seedFromClock(options.seed);
    return protocol::classicDeal(drawDealNumber());
}

} // namespace

int main(int argc, char** argv) {
    // One thread runs the game, so one heap arena serves; pictures' pixel buffers go back to the
    // system as soon as they are let go instead of leaving holes in the heap.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    std::string error;
    auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << APP_NAME << ": " << error << "\n" << usageText();
        return 2;
    }
    if (options->help) {
        std::cout << usageText();
        return 0;
    }
    if (options->version) {
        std::cout << APP_NAME << " " << BRINDLE_VERSION << "\n";
        return 0;
    }
    if (options->printDeal) {
        std::cout << protocol::boardText(dealToPrint(*options));
        return 0;
    }
    engine::setForcedOffline(options->offline);
    if (options->createInitDb) {
        // The developer switch: build the initial database and stop.
        std::filesystem::path file = *options->createInitDb;
        if (!createInitDB(file)) {
            std::cerr << APP_NAME << ": cannot build the initial database " << file << "\n";
            return 1;
        }
        return 0;
    }

    auto documents = options->documents ? std::filesystem::path(*options->documents)
                                        : engine::defaultDocumentsFolder(APP_NAME);
    auto temporary = options->temporary ? std::filesystem::path(*options->temporary)
                                        : engine::defaultTemporaryFolder(APP_NAME);
    auto resources = options->resources ? std::filesystem::path(*options->resources)
                                        : defaultResourceFolder(executableFolder());
    if (!std::filesystem::is_directory(resources)) {
        std::cerr << APP_NAME << ": no resource folder at " << resources
                  << " (give one with --resources DIR)\n";
        return 1;
    }
    if (auto missing = missingResources(resources); !missing.empty()) {
        std::cerr << APP_NAME << ": the resource folder " << resources << " lacks "
                  << missing.size() << " of the game's files, among them " << missing.front()
                  << " (reinstall the game, or give its folder with --resources DIR)\n";
        return 1;
    }
    if (!prepareFolder(documents) || !prepareFolder(temporary)) return 1;
    engine::setFolder(engine::Folder::Documents, documents);
    engine::setFolder(engine::Folder::Temporary, temporary);
    engine::setFolder(engine::Folder::Resource, resources);

    std::string settingsFile =
        options->settingsFile ? *options->settingsFile : (documents / "settings.json").string();
    config = loadConfig(settingsFile, options->settingOverrides, error);
    if (!error.empty()) {
        std::cerr << APP_NAME << ": " << error << "\n";
        return 2;
    }

    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.headless = options->headless;
    runtimeOptions.pixelWidth = options->windowWidth;
    runtimeOptions.pixelHeight = options->windowHeight;
    runtimeOptions.fullscreen = options->fullscreen;
    runtimeOptions.title = "Brindle FreeCell Solitaire";
    runtimeOptions.minimum = WINDOW_MINIMUM;
    runtimeOptions.icon = resources / "images" / "icons" / "appIcon.png";
    auto& runtime = engine::runtime();
    if (!runtime.start(runtimeOptions, error)) {
        std::cerr << APP_NAME << ": cannot open a window: " << error << "\n";
        return 1;
    }

    runLoadSteps({thisMachine(options->windowWidth, options->windowHeight), options->seed,
                  options->deal, options->dealNumber, options->windowChosen});

    int screenshotStatus = 0;
    if (options->screenshot) {
        std::filesystem::path file = *options->screenshot;
        engine::performWithDelay(options->screenshotAfter, [file, &runtime, &screenshotStatus] {
            screenshotStatus = runtime.capture(file) ? 0 : 1;
            runtime.requestExit(screenshotStatus);
        });
    }
    int status = runtime.run();
    runtime.shutdown();
    return options->screenshot ? screenshotStatus : status;
}
