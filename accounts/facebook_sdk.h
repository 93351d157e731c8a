#pragma once
// The Facebook SDK as this desktop has it. No Facebook SDK exists for it, so a login always ends
// in a failed login event whose response says so; dialogs and Graph requests, which need a
// login, answer with an error. Events reach the listener from the event loop, never during the
// call that caused them.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace facebook {

struct Event {
    std::string type;  // "session", "dialog" or "request"
    std::string phase; // of a session: "login", "loginFailed" or "loginCancelled"
    bool isError = false;
    bool didComplete = false; // of a dialog
    std::string response;
    std::string token; // of a login
};

using Listener = std::function<void(const Event&)>;
using Params = std::map<std::string, std::string>;

void login(const std::string& appId, const std::vector<std::string>& permissions,
           Listener listener);
void showDialog(const std::string& name, const Params& params, Listener listener);
void request(const std::string& path, const std::string& method, const Params& params,
             Listener listener);

} // namespace facebook
