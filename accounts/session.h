#pragma once
// Who the player is online: the saved login kept across restarts, the check that a screen asks
// before an online feature, and where a completed login leads.

#include <functional>

// Writes the saved-login file from `me`; a file that cannot be written is skipped.
void parseSessionTokenSave();
// Restores the login fields of `me` from the saved-login file; a missing or unreadable file
// changes nothing.
void parseSessionTokenLoad();
// Removes the saved-login file.
void parseSessionTokenDelete();

// What a session the game server refused does: the player is logged out and told so once (the
// message box), and a screen that needs a login leads to the login screens, from which a login
// comes back to the lobby.
void sessionRefused();

// Runs `onLoggedIn` when the player has a name, else `onNotLoggedIn`. Sends nothing: a saved
// login counts as logged in.
void parseCheckSession(const std::function<void()>& onLoggedIn,
                       const std::function<void()>& onNotLoggedIn);
// Saves the login, then goes on by Global.actionAfterLogin: the lobby or a leaderboard, or the
// country chooser first when the player has no country.
void afterLogin();
// Logs out: of the Facebook layer for a Facebook player, then deletes the saved-login file and
// empties `me`; runs `then` when given.
void parseLogout(const std::function<void()>& then = {});
