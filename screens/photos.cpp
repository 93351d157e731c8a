#include "screens/photos.h"

#include "app/constants.h"
#include "app/globals.h"
#include "storage/mirrors.h"
#include "storage/rows.h"

#include "engine/platform/console.h"
#include "engine/platform/folders.h"
#include "engine/platform/photo_library.h"
#include "engine/runtime.h"
#include "engine/ui/alert.h"

#include <algorithm>

namespace {

void photoChosen(const std::filesystem::path& picture) {
    if (!saveImage(picture, PHOTO_FILENAME, Global.screenWidth, Global.screenHeight)) {
        engine::ui::showAlert("Select Photo", "This file cannot be opened as a picture.", {OK});
        return;
    }
    // Reached only after a successful save, so a refused picture leaves the recorded background
    // choice as it was.
    refreshPicBackground();
}

} // namespace

bool capturePhoto() {
    if (!engine::hasCamera()) {
        engine::ui::showAlert("Take Photo", "This device does not have a camera.", {OK});
        return false;
    }
    return true;
}

bool selectPhoto() {
    if (!engine::hasPhotoLibrary()) {
        engine::ui::showAlert("Select Photo", "This device does not have a photo library.", {OK});
        return false;
    }
    // The library's chooser runs outside the game, which goes on meanwhile: a picture chosen
    // after the player left the background chooser would pull them off the screen they are on.
    engine::Weak<engine::Group> chooser;
    if (auto* scene = engine::scenes().current()) chooser = scene->view;
    engine::choosePhoto("Select Photo", [chooser](std::optional<std::filesystem::path> picture) {
        if (!picture) return;
        auto* scene = engine::scenes().current();
        auto shown = chooser.lock();
        if (!shown || !scene || scene->view != shown) {
            engine::consoleLine("selectPhoto: the background chooser was left; the picture is "
                                "not used");
            return;
        }
        photoChosen(*picture);
    });
    return true;
}

bool saveImage(const std::filesystem::path& picture, const std::string& fileName, double width,
               double height) {
    auto size = engine::pictureSize(picture.string());
    if (!size) {
        engine::consoleLine("saveImage: not a picture: " + picture.string());
        return false;
    }
    auto& runtime = engine::runtime();
    double centreX = runtime.content().width / 2.0, centreY = runtime.content().height / 2.0;
    auto group = runtime.stage().alerts()->add<engine::Group>();
    auto image = group->add<engine::Image>(picture.string(), size->first, size->second);
    image->x = centreX;
    image->y = centreY;
    // The larger ratio covers both sides: a 1200 x 1600 picture for 960 x 640 gets max(0.8, 0.4) =
    // 0.8, becomes 960 x 1280 and loses 320 at the top and at the bottom.
    image->setScale(std::max(width / size->first, height / size->second));
    auto saved = engine::pathFor(fileName, engine::Folder::Temporary);
    runtime.forgetPicture(saved.string());
    bool ok = runtime.capture(
        saved, engine::CaptureRegion{centreX - width / 2, centreY - height / 2, width, height});
    // Runs whether or not the capture worked, so the picture does not stay on the stage.
    group->removeSelf();
    runtime.forgetPicture(picture.string());
    runtime.forgetPicture(saved.string());
    return ok;
}

void refreshPicBackground() {
    info[INFO_BACKGROUND] = SHOP_CUSTOM_BACKGROUND;
    updateInfo();
    engine::scenes().gotoScene(SCENE_DUMMY, {ANIM_FADE, 250, {}});
}
