#include "support/fake_facebook.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <thread>

using nlohmann::json;

// The handlers hold a reference to this object, so it must stay at one address and outlive the
// server thread.
struct FakeFacebook::Running {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex;
    std::optional<std::string> confirmedId, name;
    bool expired = false, graphFails = false, uploadsRefused = false;
    int polls = 0;
    std::string scope;
    std::vector<Upload> uploads;
    std::string picture;
    std::vector<std::string> pictureRequests;

    static void answer(httplib::Response& response, const json& body, int status = 200) {
        response.status = status;
        response.set_content(body.dump(), "application/json");
    }
    // The login answers for a wrong, an expired and a pending code all have status 400; the
    // subcode is what tells them apart.
    static json error(const std::string& message, int subcode) {
        return {{"error", {{"message", message}, {"error_subcode", subcode}}}};
    }
};

FakeFacebook::FakeFacebook() : running_(std::make_unique<Running>()) {
    Running& r = *running_;
    r.server.Post(
        "/device/login", [&r](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(r.mutex);
            r.scope = request.get_param_value("scope");
            Running::answer(response, {{"code", "DEVICE-CODE"},
                                       {"user_code", "ABCD-1234"},
                                       {"verification_uri", "https://login.example/device"},
                                       {"expires_in", 420},
                                       {"interval", 5}});
        });
    r.server.Post(
        "/device/login_status", [&r](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(r.mutex);
            ++r.polls;
            if (request.get_param_value("code") != "DEVICE-CODE")
                return Running::answer(response, Running::error("bad code", 1), 400);
            if (r.expired)
                return Running::answer(response, Running::error("expired", 1349152), 400);
            if (!r.confirmedId)
                return Running::answer(response, Running::error("pending", 1349174), 400);
            Running::answer(response,
                            {{"access_token", "good-" + *r.confirmedId}, {"expires_in", 5183944}});
        });
    r.server.Get("/me", [&r](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(r.mutex);
        std::string token = request.get_param_value("access_token");
        if (token.rfind("good-", 0) != 0 ||
            (r.graphFails && request.get_param_value("fields") != "id"))
            return Running::answer(response, Running::error("Invalid OAuth access token.", 0), 400);
        json me = {{"id", token.substr(5)}};
        if (request.get_param_value("fields") != "id" && r.name) me["name"] = *r.name;
        Running::answer(response, me);
    });
    r.server.Post("/me/photos", [&r](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(r.mutex);
        std::string token = request.get_file_value("access_token").content;
        if (r.uploadsRefused || token.rfind("good-", 0) != 0)
            return Running::answer(
                response, Running::error("(#200) The user hasn't authorized the application.", 0),
                403);
        r.uploads.push_back({token, request.get_file_value("message").content,
                             request.get_file_value("source").content});
        Running::answer(response, {{"id", "7001"}, {"post_id", token.substr(5) + "_7001"}});
    });
    r.server.Get(R"(/(\d+)/picture)",
                 [&r](const httplib::Request& request, httplib::Response& response) {
                     std::lock_guard lock(r.mutex);
                     std::string query;
                     // Appended piece by piece: GCC 12 warns falsely of overlapping copies
                     // (-Wrestrict) on a literal + std::string here.
                     for (const auto& name : {"width", "height"})
                         query.append(query.empty() ? "?" : "&")
                             .append(name)
                             .append("=")
                             .append(request.get_param_value(name));
                     r.pictureRequests.push_back(request.path + query);
                     response.set_content(r.picture, "image/jpeg");
                 });
    r.server.set_keep_alive_max_count(1);
    r.port = r.server.bind_to_any_port("127.0.0.1");
    r.thread = std::thread([&r] { r.server.listen_after_bind(); });
    // A stop before the loop has started would be missed, and the join would wait for ever.
    while (!r.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeFacebook::~FakeFacebook() {
    // Makes listen_after_bind() return, without which the join would not end. Both must happen
    // before `running_` is freed, as the thread uses it.
    running_->server.stop();
    running_->thread.join();
}

std::string FakeFacebook::url() const {
    return "http://127.0.0.1:" + std::to_string(running_->port) + "/";
}

void FakeFacebook::confirm(const std::string& facebookId, std::optional<std::string> name) {
    // Id and name change under one lock, so no request sees the new id with the former name.
    std::lock_guard lock(running_->mutex);
    running_->confirmedId = facebookId;
    running_->name = std::move(name);
}

void FakeFacebook::expireCode() {
    std::lock_guard lock(running_->mutex);
    running_->expired = true;
}

void FakeFacebook::failGraph(bool fails) {
    std::lock_guard lock(running_->mutex);
    running_->graphFails = fails;
}

int FakeFacebook::polls() const {
    std::lock_guard lock(running_->mutex);
    return running_->polls;
}

std::string FakeFacebook::lastScope() const {
    std::lock_guard lock(running_->mutex);
    return running_->scope;
}

std::vector<FakeFacebook::Upload> FakeFacebook::uploads() const {
    // The return value is copied while the lock is held, since a handler may append at the same
    // time.
    std::lock_guard lock(running_->mutex);
    return running_->uploads;
}

void FakeFacebook::refuseUploads(bool refuses) {
    std::lock_guard lock(running_->mutex);
    running_->uploadsRefused = refuses;
}

void FakeFacebook::setPicture(std::string bytes) {
    std::lock_guard lock(running_->mutex);
    running_->picture = std::move(bytes);
}

std::vector<std::string> FakeFacebook::pictureRequests() const {
    std::lock_guard lock(running_->mutex);
    return running_->pictureRequests;
}
