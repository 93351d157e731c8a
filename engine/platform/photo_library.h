#pragma once
// The camera and the photo library as a desktop has them: no camera, and for the library the
// desktop portal's file chooser where the session bus has the portal, else a chooser program
// (zenity or kdialog) where one is installed. Either runs outside the game, which goes on drawing
// while the player looks for a picture.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

bool hasCamera();
// Whether there is a file chooser: the portal's, or the program on the PATH.
bool hasPhotoLibrary();
// Opens the chooser for pictures. `done` runs on the main thread with the chosen file, or with
// nothing when the player cancelled or the chooser could not run. One chooser at a time: while
// one is open, another call is refused (false).
bool choosePhoto(const std::string& title,
                 std::function<void(std::optional<std::filesystem::path>)> done);

} // namespace engine
