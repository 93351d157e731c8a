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

// Sends "checkUser.php" with the Facebook id and the login's access token. The account exists when
// the server answers "e2" followed by a player id (which becomes `me.id` for a Facebook login, with
// the session it comes with); any other answer means there is none. A transport failure (or a
// malformed session) alerts "E21" and is a failed check: the login goes no further and leaves no
// Facebook field in `me`. `then` runs after every answer.
void varnoCheckUser(const std::string& facebookId, std::function<void()> then);
// Whether the last check found an account.
bool facebookAccountExists();
