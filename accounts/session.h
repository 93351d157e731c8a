#pragma once
// Who the player is online: the saved login kept across restarts, the check that a screen asks
// before an online feature, and where a completed login leads.

#include <functional>

// Writes the saved-login file from `me`; a file that cannot be written is skipped.
void parseSessionTokenSave();
// Restores the login fields of `me` from the saved-login file; a missing or unreadable file
// changes nothing.
void parseSessionTokenLoad();

// Runs `onLoggedIn` when the player has a name, else `onNotLoggedIn`. Sends nothing: a saved
// login counts as logged in.
void parseCheckSession(const std::function<void()>& onLoggedIn,
                       const std::function<void()>& onNotLoggedIn);
// Saves the login, then goes on by Global.actionAfterLogin: the lobby or a leaderboard, or the
// country chooser first when the player has no country.
void afterLogin();
// Forgets the player: deletes the saved-login file and empties `me`, then runs `then` when given.
void parseLogout(const std::function<void()>& then = {});
