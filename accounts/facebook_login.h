#pragma once
// The login through Facebook: a first login with the app id, a second with the public profile,
// the Graph "me" request for the player's id and name, then the game server's check whether that
// Facebook user has an account, and an account made for a new one.

#include <functional>
#include <string>

// Asks the Facebook layer to log in with the app id and no extra permission; a login goes on
// with varnoFacebookLogin, a failure shows "Error1" with the layer's text, a cancel only removes
// the loading overlay.
void doFacebookFirstLogin();
// The second login (public profile), the "me" request, the check and, for a new player, the
// account; ends in afterLogin.
void varnoFacebookLogin();

// Sends "checkUser.php" with the Facebook id and the login's access token. The account counts as
// existing unless the server answers anything but "e2" followed by a player id (which becomes
// `me.id` for a Facebook login, with the session it comes with); a transport failure alerts "E21"
// and keeps it existing. `then` runs after every answer.
void varnoCheckUser(const std::string& facebookId, std::function<void()> then);
// What the last check found.
bool facebookAccountExists();
