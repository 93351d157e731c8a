#pragma once
// The player's own table photo: taken with the camera or chosen from the photo library, fitted to
// the screen and saved as PHOTO_FILENAME in the temporary folder.

#include <filesystem>
#include <string>

// Without a camera, says so and answers false.
bool capturePhoto();
// Opens the photo library; a picture chosen while the player is still on the screen that asked
// becomes the table photo, one chosen after they left it is not used. Without a library, says so
// and answers false.
bool selectPhoto();
// Fits the picture to cover a `width` x `height` rectangle in the middle of the content area and
// saves exactly that rectangle, as shown, into the temporary folder under `fileName` (a JPEG for
// a ".jpg" name). Answers whether it was saved; a file that is no picture is refused.
bool saveImage(const std::filesystem::path& picture, const std::string& fileName, double width,
               double height);
// Makes the photo the current background and builds the chooser anew to show it.
void refreshPicBackground();
