/*
 * Runs an HTTP server on a thread inside the test process, so a test can script the answers and
 * read back what arrived. A POST below /BrindleSolitaire/php/ reaches Running::answer on a server
 * thread, which finds the endpoint's script, keeps the request and fills in the response. The
 * test's own thread reaches the same scripts and requests through the public methods, so one mutex
 * guards both.
 */
#include "support/recording_server.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <variant>

struct RecordingServer::Running {
    httplib::Server server;
    mutable std::mutex mutex;
    std::map<std::string, Script> replies;
    std::vector<RecordedRequest> requests;
    int port = 0;
    std::thread thread;

    void answer(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded{request.method, request.matches[1],
                                 request.get_header_value("Content-Type"),
                                 request.get_header_value("Authorization"), request.body};
        auto decoded = protocol::decodeForm(request.body);
        if (auto* form = std::get_if<protocol::Form>(&decoded)) recorded.fields = form->fields();
        std::lock_guard lock(mutex);
        auto script = replies.find(recorded.endpoint);
        // An endpoint without a script gets the default reply, status 200 with body "OK". The
        // script runs with the mutex held, so it must not call reply, replyBy, requests or clear
        // on this server: they would wait for the same lock.
        ScriptedReply reply = script == replies.end() ? ScriptedReply{} : script->second(recorded);
        requests.push_back(std::move(recorded));
        response.status = reply.status;
        for (auto& [name, value] : reply.headers)
            response.set_header(name, value);
        response.set_content(reply.body, "text/html");
    }
};

RecordingServer::RecordingServer() : running_(std::make_unique<Running>()) {
    Running& r = *running_;
    r.server.Post(R"(/BrindleSolitaire/php/(.*))",
                  [&r](const httplib::Request& request, httplib::Response& response) {
                      r.answer(request, response);
                  });
    // One request per connection: a connection the client keeps open would hold up the stop.
    r.server.set_keep_alive_max_count(1);
    // Binding before the thread starts means the port is known, and no longer changes, by the time
    // url() can be called.
    r.port = r.server.bind_to_any_port("127.0.0.1");
    r.thread = std::thread([&r] { r.server.listen_after_bind(); });
    // A stop before the loop has started would be missed, and the join would wait for ever.
    while (!r.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingServer::~RecordingServer() {
    // The stop makes listen_after_bind return, without which the join would not end.
    running_->server.stop();
    running_->thread.join();
}

std::string RecordingServer::url() const {
    return "http://127.0.0.1:" + std::to_string(running_->port) + "/";
}

void RecordingServer::reply(const std::string& endpoint, ScriptedReply reply) {
    replyBy(endpoint, [reply](const RecordedRequest&) { return reply; });
}

void RecordingServer::replyBy(const std::string& endpoint, Script script) {
    std::lock_guard lock(running_->mutex);
    running_->replies[endpoint] = std::move(script);
}

std::vector<RecordedRequest> RecordingServer::requests() const {
    std::lock_guard lock(running_->mutex);
    return running_->requests;
}

void RecordingServer::clear() {
    std::lock_guard lock(running_->mutex);
    // Only the record is emptied; the scripted replies stay in force.
    running_->requests.clear();
}
