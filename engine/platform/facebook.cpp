#include "engine/platform/facebook.h"

#include "engine/anim/clock.h"
#include "engine/anim/timer.h"
#include "engine/net/http.h"
#include "engine/platform/browser.h"
#include "engine/ui/alert.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>

namespace engine::facebook {
namespace {

using nlohmann::json;

// The device login's error codes (error_subcode of its answers).
constexpr int STILL_PENDING = 1349174;
constexpr int SLOW_DOWN = 1349172;
constexpr int CODE_EXPIRED = 1349152;
constexpr Millis SLOW_DOWN_STEP_MS = 5000;
constexpr Millis SMALLEST_INTERVAL_MS = 1000;
const std::string EXPIRED_TEXT = "The login code has expired.";
// Every login grants the public profile without asking for it.
const std::string PUBLIC_PROFILE = "public_profile";

// A login waiting for the player's confirmation in a browser.
struct LoginFlow {
    Listener listener;
    std::string accessTokenField; // "app id|client token"
    std::set<std::string> scope;  // what the player is asked to grant
    std::string code;
    Millis interval = 5000;
    Millis expiresAt = 0;
    Timer poll;
    HttpHandle inFlight;
    std::weak_ptr<Group> overlay;
};

Settings settings;
std::string token;
std::set<std::string> granted; // the permissions the token was given
std::shared_ptr<LoginFlow> flow;

std::string withSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

void emit(const Listener& listener, Event event) {
    if (listener) listener(event);
}

// The zero delay lets the caller return before the listener runs, even when the result is already
// known.
void emitLater(Listener listener, Event event) {
    performWithDelay(
        0, [listener = std::move(listener), event = std::move(event)] { emit(listener, event); });
}

// Ends the flow in progress with a session event of that phase.
void finish(const std::shared_ptr<LoginFlow>& ending, Event event) {
    // Whichever ending comes first wins: a later one finds another flow, or none, and sends no
    // second event.
    if (flow != ending) return;
    flow.reset();
    ending->poll.cancel();
    ending->inFlight.cancel();
    if (auto overlay = ending->overlay.lock()) overlay->removeSelf();
    event.type = "session";
    // The listener runs last, with the timer, the request and the overlay already gone, so it can
    // start a new login from here.
    emit(ending->listener, event);
}

void failLogin(const std::shared_ptr<LoginFlow>& ending, const std::string& why,
               bool unreachable = false) {
    finish(ending, {"session", "loginFailed", "", true, why, unreachable});
}

// The text of an error answer of the Graph API, or the answer itself.
std::string errorText(const json& answer, const std::string& body) {
    // A const json needs the key to exist before [] reads it, so each level is checked first; null
    // and arrays simply fall through to the body.
    if (answer.contains("error") && answer["error"].is_object() &&
        answer["error"].contains("message") && answer["error"]["message"].is_string())
        return answer["error"]["message"].get<std::string>();
    return body;
}

// The "request" event of a Graph answer: an error carries the Graph API's own text.
Event graphAnswer(const HttpResponse& response) {
    if (response.failed()) return {"request", "", "", true, response.error, true};
    json parsed = json::parse(response.body, nullptr, false);
    bool graphError = response.status >= 400 || (parsed.is_object() && parsed.contains("error"));
    return {"request", "", "", graphError,
            graphError && parsed.is_object() ? errorText(parsed, response.body) : response.body};
}

// Gives 0 when the answer has no whole-number subcode; 0 matches no known code, so pollOnce()
// treats it as a refusal.
int errorSubcode(const json& answer) {
    if (!answer.contains("error") || !answer["error"].is_object()) return 0;
    const json& subcode = answer["error"].value("error_subcode", json());
    return subcode.is_number_integer() ? subcode.get<int>() : 0;
}

// Reads a number of seconds as milliseconds, so 5 gives 5000. A missing field, a non-number, zero,
// a negative or more than a day gives the fallback, which is already in milliseconds.
Millis secondsField(const json& answer, const char* name, Millis fallback) {
    const json& value = answer.value(name, json());
    if (!value.is_number() || value.get<double>() <= 0 || value.get<double>() > 86400)
        return fallback;
    return static_cast<Millis>(value.get<double>() * 1000);
}

void schedulePoll(const std::shared_ptr<LoginFlow>& waiting);

void pollOnce(const std::shared_ptr<LoginFlow>& waiting) {
    if (flow != waiting) return;
    // The expiry is looked at before each question, so the login ends at the first poll after the
    // code has run out, not at that very moment.
    if (now() >= waiting->expiresAt) return failLogin(waiting, EXPIRED_TEXT);
    waiting->inFlight = httpPostForm(
        withSlash(settings.loginUrl) + "device/login_status",
        {{"access_token", waiting->accessTokenField}, {"code", waiting->code}},
        [waiting](const HttpResponse& response) {
            if (flow != waiting) return;
            // A lost answer is asked again: only the code's end or a refusal ends the login.
            if (response.failed()) return schedulePoll(waiting);
            json answer = json::parse(response.body, nullptr, false);
            // value() throws on anything but an object, so a body that did not parse is turned
            // into null here and falls to the default case below.
            const json& issued = answer.is_object() ? answer.value("access_token", json()) : json();
            if (issued.is_string() && !issued.get<std::string>().empty()) {
                token = issued.get<std::string>();
                // The permissions asked for are recorded as granted, and login() compares later
                // calls with them.
                granted = waiting->scope;
                return finish(waiting, {"session", "login", token, false, response.body});
            }
            switch (answer.is_object() ? errorSubcode(answer) : 0) {
            case STILL_PENDING:
                return schedulePoll(waiting);
            case SLOW_DOWN:
                // The longer wait lasts for the rest of this login: 5000 becomes 10000, then 15000
                // if told again.
                waiting->interval += SLOW_DOWN_STEP_MS;
                return schedulePoll(waiting);
            case CODE_EXPIRED:
                return failLogin(waiting, EXPIRED_TEXT);
            default:
                return failLogin(waiting,
                                 errorText(answer.is_object() ? answer : json(), response.body));
            }
        });
}

// The flow's own timer and overlay hold it weakly: a flow that has ended is gone.
void schedulePoll(const std::shared_ptr<LoginFlow>& waiting) {
    std::weak_ptr<LoginFlow> weak = waiting;
    waiting->poll = performQuietly(waiting->interval, [weak] {
        if (auto still = weak.lock()) pollOnce(still);
    });
}

void showCode(const std::shared_ptr<LoginFlow>& waiting, const std::string& address,
              const std::string& userCode) {
    waiting->overlay = ui::showAlert(
        "Log in with Facebook", "Open " + address + "\nand enter the code " + userCode, {"Cancel"},
        [weak = std::weak_ptr<LoginFlow>(waiting)](int) {
            auto cancelled = weak.lock();
            if (!cancelled) return;
            // Left in place, this pointer would let finish() remove the alert a second time.
            cancelled->overlay.reset(); // the alert has closed itself
            finish(cancelled, {"session", "loginCancelled", "", false, ""});
        });
    // The result is not needed: if no browser opens, the alert still shows the address to type in.
    openURL(address);
}

// Id "123" with client token "abc" gives "123|abc"; with no client token the id goes alone.
std::string appAccess(const std::string& appId) {
    return settings.clientToken.empty() ? appId : appId + "|" + settings.clientToken;
}

} // namespace

void configure(const Settings& given) {
    settings = given;
}

void login(const std::string& appId, const std::vector<std::string>& permissions,
           Listener listener) {
    bool allGranted = std::all_of(permissions.begin(), permissions.end(), [](auto& permission) {
        return permission == PUBLIC_PROFILE || granted.count(permission) > 0;
    });
    if (!token.empty() && allGranted)
        return emitLater(std::move(listener), {"session", "login", token, false, ""});
    if (flow) finish(flow, {"session", "loginCancelled", "", false, ""});
    auto starting = std::make_shared<LoginFlow>();
    starting->listener = std::move(listener);
    starting->accessTokenField = appAccess(appId);
    // A login for more permissions asks again for those already granted: the new token
    // replaces the old one.
    starting->scope = granted;
    starting->scope.insert(permissions.begin(), permissions.end());
    flow = starting;
    std::string scope;
    for (const auto& permission : starting->scope)
        scope += (scope.empty() ? "" : ",") + permission;
    starting->inFlight = httpPostForm(
        withSlash(settings.loginUrl) + "device/login",
        {{"access_token", starting->accessTokenField}, {"scope", scope}},
        [starting](const HttpResponse& response) {
            if (flow != starting) return;
            if (response.failed()) return failLogin(starting, response.error, true);
            json answer = json::parse(response.body, nullptr, false);
            auto text = [&answer](const char* name) {
                const json& value = answer.is_object() ? answer.value(name, json()) : json();
                return value.is_string() ? value.get<std::string>() : std::string();
            };
            std::string code = text("code"), userCode = text("user_code"),
                        address = text("verification_uri");
            if (code.empty() || userCode.empty() || address.empty())
                return failLogin(starting,
                                 errorText(answer.is_object() ? answer : json(), response.body));
            starting->code = code;
            starting->interval =
                std::max(SMALLEST_INTERVAL_MS, secondsField(answer, "interval", 5000));
            starting->expiresAt = now() + secondsField(answer, "expires_in", 420000);
            showCode(starting, address, userCode);
            schedulePoll(starting);
        });
}

void logout() {
    token.clear();
    granted.clear();
    if (!flow) return;
    // This copy keeps the flow alive for the cancels after `flow` is cleared. No event is sent,
    // unlike in finish().
    auto ending = flow;
    flow.reset();
    ending->poll.cancel();
    ending->inFlight.cancel();
    if (auto overlay = ending->overlay.lock()) overlay->removeSelf();
}

bool isLoggedIn() {
    return !token.empty();
}

const std::string& accessToken() {
    return token;
}

void request(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, Listener listener) {
    FormFields fields(params.begin(), params.end());
    fields.push_back({"access_token", token});
    std::string url = withSlash(settings.graphUrl) + path;
    auto answer = [listener = std::move(listener)](const HttpResponse& response) {
        emit(listener, graphAnswer(response));
    };
    // Just the exact text "POST" sends the fields as a form; any other method goes out as a GET
    // with them in the query.
    if (method == "POST")
        httpPostForm(url, fields, std::move(answer));
    else
        httpGet(url + "?" + formEncode(fields), std::move(answer));
}

void uploadPhoto(const std::filesystem::path& photo, const std::string& message,
                 Listener listener) {
    HttpRequest upload;
    upload.url = withSlash(settings.graphUrl) + "me/photos";
    upload.post = true;
    upload.form = {{"access_token", token}, {"message", message}};
    upload.fileField = "source";
    upload.file = photo;
    httpRequest(std::move(upload), [listener = std::move(listener)](const HttpResponse& response) {
        emit(listener, graphAnswer(response));
    });
}

void showDialog(const std::string& action, const std::string& appId,
                const std::map<std::string, std::string>& params, Listener listener) {
    FormFields fields = {{"app_id", appId}};
    fields.insert(fields.end(), params.begin(), params.end());
    // Success means the address was handed over; what the player does in the browser is not
    // reported.
    bool opened = openURL(withSlash(settings.dialogUrl) + action + "?" + formEncode(fields));
    emitLater(std::move(listener),
              {"dialog", "", "", !opened, opened ? "" : "the dialog could not be opened"});
}

} // namespace engine::facebook
