#pragma once
// The account requests of the login and country screens: sign-up, login and the player's
// country, and the password digest that is all of a password that ever leaves the device.
//
// Each first asks whether a connection is up; without one it sends nothing and calls nothing
// back. With one it shows the loading overlay (CONNECTING) until the answer comes.

#include "engine/net/http.h"

#include <functional>
#include <optional>
#include <string>

// The access token of the Facebook login in progress, for the requests that must prove it.
extern std::string facebookAccessToken;

// The session token an answer hands out, into `session`, which stays as it is when the answer
// hands out none; false for a token that cannot be one (not printable ASCII, or too long).
bool readSession(const engine::HttpResponse& answer, std::optional<std::string>& session);

// HMAC-MD5 of the password as typed, keyed with the setting master_key, as 32 lower-case
// hexadecimal digits.
std::string passwordDigest(const std::string& password);

// Sends "createUser.php". On "OK" sets me.id, me.username and me.fbID to what was sent and runs
// `onDone`; a taken name runs `onFail` with "Username already exists."; no answer alerts "E21",
// any other answer "E22", and then runs `onFail` with the empty message.
void varnoCreateUser(const std::string& id, const std::string& username,
                     const std::optional<std::string>& fbID, std::optional<int> country,
                     const std::string& pwd, std::function<void()> onDone,
                     std::function<void(const std::string&)> onFail);

// Sends "loginUser.php" with the name as typed. A match sets me.id, me.username and me.country
// and runs `onDone`; no match runs `onFail` with "Username and/or password are incorrect.", and
// so does a failed request, after its "E21" alert.
void varnoLoginUser(const std::string& username, const std::string& pwd,
                    std::function<void()> onDone, std::function<void(const std::string&)> onFail);

// Sends "updatePlayerCountry.php"; a failed request or an answer other than "OK" alerts "E21".
// `then` runs after every answer.
void varnoUpdatePlayerCountry(const std::optional<std::string>& id,
                              const std::optional<std::string>& username,
                              const std::optional<std::string>& fbID, std::optional<int> country,
                              std::function<void()> then);

// Sends "logout.php" for the player in `me` (acting for the player) to end the session on the
// server, when there is a session and a connection. Nothing waits for it and its answer is not
// read: the logout on this device goes on the same whatever the server says.
void sendLogout();
