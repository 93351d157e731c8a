#include "app/sharing.h"

#include "app/constants.h"
#include "app/screen_kit.h"
#include "app/sound.h"

#include "engine/ui/alert.h"

namespace {

// This build has neither a Facebook layer nor a Twitter composer yet: a post ends as a failed
// login or a closed composer does, and says so.
void notAvailable(const std::string& service) {
    removeLoading();
    if (!isNetworkOn()) {
        engine::ui::showAlert(ERROR, NO_NET + "?", {OK});
        return;
    }
    engine::ui::showAlert(ERROR, service + " is not available in this build.", {OK});
}

} // namespace

void facebookPostPicture(const std::string&, int) {
    showLoading(CONNECTING, {}, true);
    notAvailable("Facebook");
}

void twitterShow(const std::string&, const std::string&) {
    showLoading("");
    notAvailable("Twitter");
}
