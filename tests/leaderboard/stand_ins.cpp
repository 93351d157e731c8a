#include "stand_ins.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace lbtest {

bool Sent::has(const std::string& name) const {
    for (const auto& field : fields)
        if (field.first == name) return true;
    return false;
}

// The first of several fields with the same name counts. The marker tells a field that was not
// sent from one sent empty.
std::string Sent::at(const std::string& name) const {
    for (const auto& field : fields)
        if (field.first == name) return field.second;
    return "<absent>";
}

namespace {

// A server listening on a free port of 127.0.0.1 on a thread of its own.
struct Listening {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    void start() {
        // One request per connection: a kept connection would hold up the stop for seconds.
        server.set_keep_alive_max_count(1);
        // Binding on the caller's thread makes the port known before start() returns, so url() is
        // usable at once.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~Listening() {
        server.stop();
        // False when start() was never called; destroying a thread that is still joinable would
        // end the program.
        if (thread.joinable()) thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

} // namespace

struct Recorder::Impl {
    int serverPort = 0;
    std::mutex mutex;
    std::chrono::milliseconds delay{0};
    std::vector<Sent> sent;
    // Declared last so that it is destroyed first: its thread is joined before the mutex and log
    // that the handler uses go away.
    Listening listening;
};

Recorder::Recorder(int serverPort) : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    impl->serverPort = serverPort;
    impl->listening.server.Post(
        ".*", [impl](const httplib::Request& request, httplib::Response& response) {
            auto decoded = protocol::decodeForm(request.body);
            std::chrono::milliseconds delay;
            {
                std::lock_guard lock(impl->mutex);
                Sent sent{request.path, {}};
                // A body that does not decode is still logged, with its path and no fields, and
                // still passed on.
                if (auto* form = std::get_if<protocol::Form>(&decoded))
                    sent.fields = form->fields();
                impl->sent.push_back(sent);
                // Copied under the lock so that forwarding and sleeping happen without it;
                // otherwise sent() would block for the whole delay.
                delay = impl->delay;
            }
            httplib::Headers headers;
            if (request.has_header("Authorization"))
                headers.emplace("Authorization", request.get_header_value("Authorization"));
            httplib::Client client("127.0.0.1", impl->serverPort);
            auto answer = client.Post(request.path, headers, request.body,
                                      request.get_header_value("Content-Type"));
            // The real server has already handled the request by now; only the game is kept
            // waiting, also for a 502.
            std::this_thread::sleep_for(delay);
            if (!answer) {
                response.status = 502;
                return;
            }
            response.status = answer->status;
            response.set_content(answer->body, "text/html");
        });
    impl->listening.start();
}

Recorder::~Recorder() = default;

std::string Recorder::url() const {
    return impl_->listening.url() + "/";
}

void Recorder::delayAnswers(std::chrono::milliseconds delay) {
    std::lock_guard lock(impl_->mutex);
    impl_->delay = delay;
}

std::vector<Sent> Recorder::sent() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, so the caller can walk it while handlers append.
    return impl_->sent;
}

struct Graph::Impl {
    std::mutex mutex;
    std::chrono::milliseconds delay{0};
    std::vector<std::string> pictures;
    Listening listening;
};

Graph::Graph() : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    impl->listening.server.Get("/me", [](const httplib::Request& request,
                                         httplib::Response& response) {
        std::string token = request.get_param_value("access_token");
        // A prefix test: "good-42" answers with id "42", while "bad-42" or no token gets 400.
        if (token.rfind("good-", 0) != 0) {
            response.status = 400;
            return;
        }
        response.set_content(nlohmann::json{{"id", token.substr(5)}}.dump(), "application/json");
    });
    impl->listening.server.Get(R"(/(\d+)/picture)", [impl](const httplib::Request& request,
                                                           httplib::Response& response) {
        std::string id = request.matches[1];
        std::chrono::milliseconds delay;
        {
            std::lock_guard lock(impl->mutex);
            // Rebuilt with width before height, so entries look alike whatever order the query
            // had.
            impl->pictures.push_back(request.path + "?width=" + request.get_param_value("width") +
                                     "&height=" + request.get_param_value("height"));
            delay = impl->delay;
        }
        std::this_thread::sleep_for(delay);
        // Maps the id to 1 to 6: id 12 gives back1.png, 13 gives back2.png, and 18 gives back1.png
        // again.
        std::ifstream file(std::string(BRINDLE_RESOURCE_DIR) + "/images/cards/back" +
                               std::to_string(std::stoull(id) % 6 + 1) + ".png",
                           std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), {});
        response.set_content(bytes, "image/png");
    });
    impl->listening.start();
}

Graph::~Graph() = default;

std::string Graph::url() const {
    return impl_->listening.url();
}

void Graph::delayPictures(std::chrono::milliseconds delay) {
    std::lock_guard lock(impl_->mutex);
    impl_->delay = delay;
}

std::vector<std::string> Graph::pictures() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->pictures;
}

} // namespace lbtest
