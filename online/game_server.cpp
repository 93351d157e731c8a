#include "online/game_server.h"

#include "app/config.h"
#include "app/constants.h"
#include "app/globals.h"

#include "protocol/refusal.h"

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

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

// An answer as the protocol reads it. The server sends its refusal codes with the status that
// fits them (400, 401, 503...); any other answer that is not a success is an error page of the
// server or of something in front of it, whatever its body says, and so no answer.
engine::HttpResponse asProtocolAnswer(engine::HttpResponse response) {
    if (!response.failed() && !isSuccess(response.status) &&
        !protocol::parseRefusal(trimmedAnswer(response.body)))
        response.error = "HTTP status " + std::to_string(response.status);
    return response;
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
    if (acting == Acting::ForPlayer && me.session)
        request.headers.push_back("Authorization: Bearer " + *me.session);
    return engine::httpRequest(
        std::move(request), [acting, onAnswer = std::move(onAnswer)](const auto& response) {
            if (acting == Acting::ForPlayer && !response.failed() &&
                response.status == SESSION_REFUSED && sessionRefusedHandler())
                sessionRefusedHandler()();
            if (onAnswer) onAnswer(asProtocolAnswer(response));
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
