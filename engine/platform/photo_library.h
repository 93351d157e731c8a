#pragma once
// The camera and the photo library as a desktop has them: no camera, and for the library the
// desktop's file chooser (zenity), where one is installed. The chooser runs as a program of its
// own, so the game goes on drawing while the player looks for a picture.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

bool hasCamera();
// Whether a file chooser is installed (found on the PATH).
bool hasPhotoLibrary();
// Opens the chooser for pictures. `done` runs on the main thread with the chosen file, or with
// nothing when the player cancelled or the chooser could not run. One chooser at a time: while
// one is open, another call is refused (false).
bool choosePhoto(const std::string& title,
                 std::function<void(std::optional<std::filesystem::path>)> done);

} // namespace engine
