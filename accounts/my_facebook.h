#pragma once
// Sharing through Facebook and Twitter: the share and the invitation of the sharing screen, and
// the posting of a profile picture, each paying its coins for sharing.

#include <string>

// The text every share carries.
inline const std::string SHARE_TEXT = "Check out this great FreeCell solitaire game...";
// Coins for a share that reached Facebook or Twitter.
constexpr int SHARE_COINS = 15;

enum class FacebookShare { Feed, Invitation };

// The game's web page, which the shares link to.
std::string shareLink();

// Logs in to Facebook, asks to publish, then opens the feed or invitation dialog; a completed
// post or invitation pays SHARE_COINS.
void facebookShare(FacebookShare mode);
// Posts the picture `fileName` of the temporary folder to the player's Facebook photos and pays
// `coins` for it.
void facebookPostPicture(const std::string& fileName, int coins);
// Opens the Twitter composer with the message and the game's web page (the desktop's browser,
// which cannot take the picture along). Pays nothing.
void twitterShow(const std::string& fileName, const std::string& message);
