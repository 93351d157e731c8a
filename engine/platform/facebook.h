#pragma once
// The Facebook layer of a desktop, which has no Facebook app to hand a login to. A login is the
// login for devices: the Graph address gives a code, an overlay shows it with the address to open
// in a browser (the player may cancel it there), and the layer asks at the interval it was given
// until the player has confirmed or the code has expired. Graph requests go to the configured
// Graph address with the login's access token; the dialogs open their address in the browser.
//
// Everything answers with events on the main thread, as the phone's layer does: "session" events
// for the login (phases "login" with `token`, "loginFailed", "loginCancelled"), "request" events
// for Graph requests and uploads, "dialog" events for the dialogs.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine::facebook {

struct Settings {
    std::string graphUrl;    // the Graph API, e.g. "https://graph.facebook.com/"
    std::string loginUrl;    // where the login for devices is asked for, often the same address
    std::string dialogUrl;   // where the dialogs open, e.g. "https://www.facebook.com/dialog/"
    std::string clientToken; // the app's client token, sent with its id to the device login
};
void configure(const Settings& settings);

struct Event {
    std::string type;  // "session", "request" or "dialog"
    std::string phase; // of a session event: "login", "loginFailed", "loginCancelled"
    std::string token; // of a "login": the access token
    bool isError = false;
    std::string response;     // the answer text, or why it failed
    bool unreachable = false; // Facebook was not reached at all (no connection, no such host)
};
using Listener = std::function<void(const Event&)>;

// Logs in with the app id and the permissions. A player already logged in with every one of them
// ("public_profile" comes with any login) gets the "login" event at once (on the next frame),
// without being asked again; a login that lacks one asks for it and those already granted.
void login(const std::string& appId, const std::vector<std::string>& permissions,
           Listener listener);
// Forgets the login (and ends one in progress, which then reports nothing).
void logout();
bool isLoggedIn();
// The access token of the login; empty when logged out.
const std::string& accessToken();

// A Graph request ("me", "me/feed", ...) with its method and parameters, sent with the access
// token; the "request" event carries the answer text, isError when it failed or the Graph API
// answered an error.
void request(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, Listener listener);
// A photo with a message posted to the player's photos ("me/photos").
void uploadPhoto(const std::filesystem::path& photo, const std::string& message, Listener listener);
// The "feed" or "apprequests" dialog, opened in the browser with the app id and the parameters;
// the "dialog" event says whether it could be opened.
void showDialog(const std::string& action, const std::string& appId,
                const std::map<std::string, std::string>& params, Listener listener);

} // namespace engine::facebook
