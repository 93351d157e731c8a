#pragma once
// The file chooser of the XDG desktop portal (org.freedesktop.portal.Desktop on the session bus),
// which the desktop shows in its own style, sandboxed or not. The answer comes as a D-Bus signal;
// the engine's event loop picks it up, so the game goes on drawing meanwhile.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::portal {

// Whether the session bus has the portal, running or ready to be started by the bus.
bool hasFileChooser();

struct Choice {
    std::optional<std::filesystem::path> file; // nothing when cancelled or failed
    bool failed = false;                       // the portal could not show its chooser
};
// Asks the portal to open its chooser for pictures; `done` runs on the main thread. Answers false,
// without calling `done`, when no session bus could be reached.
bool choosePicture(const std::string& title, std::function<void(const Choice&)> done);

} // namespace engine::portal
