#pragma once
// Sharing through Facebook and Twitter: the share and the invitation of the sharing screen, and
// the posting of a profile picture, which pays its coins for sharing once the upload is made.

#include <string>

// The text every share carries.
inline const std::string SHARE_TEXT = "Check out this great FreeCell solitaire game...";

enum class FacebookShare { Feed, Invitation };

// The game's web page, which the shares link to; empty while none is configured, and then there is
// nothing to share.
std::string shareLink();

// Logs in to Facebook with the permission to publish, then opens the feed or invitation dialog
// in the browser. The browser cannot tell the game whether the player posted, so it pays nothing.
void facebookShare(FacebookShare mode);
// Posts the picture `fileName` of the temporary folder to the player's Facebook photos and pays
// `coins` for it.
void facebookPostPicture(const std::string& fileName, int coins);
// Opens the Twitter composer with the message and the game's web page (the desktop's browser,
// which cannot take the picture along). Pays nothing.
void twitterShow(const std::string& fileName, const std::string& message);
