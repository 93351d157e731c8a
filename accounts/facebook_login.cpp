#include "accounts/facebook_login.h"

#include "app/constants.h"
#include "app/screen_kit.h"

#include "engine/ui/alert.h"

// This build has no Facebook layer yet: the login ends as a failed first login does.
void doFacebookFirstLogin() {
    removeLoading();
    engine::ui::showAlert(ERROR + "1", "Facebook login is not available in this build.", {OK});
}
