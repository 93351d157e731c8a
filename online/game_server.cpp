/*
 * Posts forms to the game server and shows the alerts for its bad answers. Each request goes
 * through one function, which adds the session token when acting for the player and checks the
 * answer for a refused session before passing it on.
 */
#include "online/game_server.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"

#include "engine/ui/alert.h"

namespace {

const std::string GAME_FOLDER = "BrindleSolitaire/php/";
constexpr int SESSION_REFUSED = 401;

// One shared handler behind a function, so it is built on first use and can be set even during
// static initialisation.
std::function<void()>& sessionRefusedHandler() {
    static std::function<void()> handler;
    return handler;
}

} // namespace

std::string gameServerUrl(const std::string& endpoint) {
    std::string base = config.get("server_url");
    if (!base.empty() && base.back() != '/') base += '/';
    return base + GAME_FOLDER + endpoint;
}

engine::HttpHandle postGameServer(const std::string& endpoint, const engine::FormFields& fields,
                                  Acting acting, engine::HttpCallback onAnswer) {
    engine::HttpRequest request;
    request.url = gameServerUrl(endpoint);
    request.post = true;
    request.form = fields;
    // Without a session the request still goes out, just without the header.
    if (acting == Acting::ForPlayer && me.session)
        request.headers.push_back("Authorization: Bearer " + *me.session);
    return engine::httpRequest(std::move(request),
                               [acting, onAnswer = std::move(onAnswer)](const auto& answer) {
                                   // The handler is looked up when the answer arrives, so one set
                                   // after sending still runs. An anonymous request that gets a
                                   // 401 goes straight to its callback.
                                   if (acting == Acting::ForPlayer && !answer.failed() &&
                                       answer.status == SESSION_REFUSED && sessionRefusedHandler())
                                       sessionRefusedHandler()();
                                   if (onAnswer) onAnswer(answer);
                               });
}

void setSessionRefusedHandler(std::function<void()> handler) {
    sessionRefusedHandler() = std::move(handler);
}

void alertRefusal(const std::string& code) {
    engine::ui::showAlert(ERROR + " (" + code + ")", TRY_AGAIN, {OK});
}

void alertServerDown() {
    engine::ui::showAlert(ERROR, "The server is currently down.\nPlease try again later.", {OK});
}
