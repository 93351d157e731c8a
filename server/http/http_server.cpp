#include "server/http/http_server.h"

#include "server/http/connection_threads.h"
#include "server/log.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace server {

namespace {

thread_local std::chrono::steady_clock::time_point requestStart;

// Connections served at once, each on a thread of its own; more wait for a thread to be free.
constexpr size_t MOST_CONNECTION_THREADS = 1024;

// Paths come from the network: keep the log line one printable line of bounded length.
std::string printable(const std::string& text) {
    constexpr size_t MAX_LOGGED = 200;
    std::string out;
    for (char c : text.substr(0, MAX_LOGGED))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text.size() > MAX_LOGGED ? out + "..." : out;
}

// Routes are patterns; an endpoint's path is matched literally.
std::string exactPath(const std::string& path) {
    std::string pattern;
    for (char c : path) {
        if (c == '.') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// The Content-Length of a request; 0 when absent or unreadable, which the library then handles.
std::uint64_t declaredLength(const httplib::Request& request) {
    std::string text = request.get_header_value("Content-Length");
    std::uint64_t length = 0;
    std::from_chars(text.data(), text.data() + text.size(), length);
    return length;
}

// The client's address: the peer's, or, for a balancer on this machine, the address it saw (the
// last of X-Forwarded-For), so that per-address limits count clients, not the balancer.
std::string clientAddress(const httplib::Request& request) {
    bool local = request.remote_addr == "127.0.0.1" || request.remote_addr == "::1";
    std::string forwarded = request.get_header_value("X-Forwarded-For");
    if (!local || forwarded.empty()) return request.remote_addr;
    std::string last = forwarded.substr(forwarded.rfind(',') + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    bool address = !last.empty() && last.size() <= 45 &&
                   last.find_first_not_of("0123456789abcdefABCDEF.:") == std::string::npos;
    return address ? last : request.remote_addr;
}

void answer(httplib::Response& response, const Answer& result) {
    response.status = result.status;
    for (const auto& [name, value] : result.headers)
        response.set_header(name, value);
    response.set_content(result.body, "text/plain; charset=utf-8");
}

} // namespace

HttpServer::HttpServer(Service& service, int threads) : http_(std::make_unique<httplib::Server>()) {
    auto count = static_cast<size_t>(threads);
    http_->new_task_queue = [count] {
        return new ConnectionThreads(count, MOST_CONNECTION_THREADS);
    };
    http_->set_payload_max_length(MAX_BODY_BYTES);
    http_->set_keep_alive_max_count(1000);
    // A body declared too large is refused before a byte of it is read, and the client is asked
    // to close the connection.
    http_->set_pre_routing_handler(
        [](const httplib::Request& request, httplib::Response& response) {
            requestStart = std::chrono::steady_clock::now();
            if (declaredLength(request) <= MAX_BODY_BYTES)
                return httplib::Server::HandlerResponse::Unhandled;
            answer(response, {413, protocol::refusalCode(protocol::Refusal::BadRequest)});
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        });
    http_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 requestStart)
                           .count();
        char took[32];
        std::snprintf(took, sizeof took, "%.2fms", elapsed);
        logLine(printable(request.method) + " " + printable(request.path) + " " +
                std::to_string(response.status) + " " + took);
    });
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (response.status == 413)
                answer(response, {413, protocol::refusalCode(protocol::Refusal::BadRequest)});
            else
                answer(response, {response.status, response.status == 404 ? "Not Found" : "Error"});
            return httplib::Server::HandlerResponse::Handled;
        }));
    http_->Get("/healthz", [&service](const httplib::Request&, httplib::Response& response) {
        answer(response, health(service));
    });
    for (const Endpoint& endpoint : endpoints()) {
        // Read through a content reader: the library's own form handling caps form bodies far
        // below our limit and parses them a second time.
        http_->Post(
            exactPath(endpoint.path),
            [&service, &endpoint](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& reader) {
                std::string body;
                bool complete = reader([&body](const char* data, size_t length) {
                    body.append(data, length);
                    return true;
                });
                if (!complete) { // too large without a length, or cut off
                    answer(response, {response.status >= 400 ? response.status : 400,
                                      protocol::refusalCode(protocol::Refusal::BadRequest)});
                    return;
                }
                auto form = protocol::decodeForm(body);
                if (auto* decoded = std::get_if<protocol::Form>(&form))
                    answer(response, server::serve(service, endpoint, *decoded,
                                                   {request.get_header_value("Authorization"),
                                                    clientAddress(request)}));
                else
                    answer(response, refusalAnswer(protocol::Refusal::BadRequest));
            });
        http_->Get(exactPath(endpoint.path),
                   [](const httplib::Request&, httplib::Response& response) {
                       response.set_header("Allow", "POST");
                       answer(response, {405, "Method Not Allowed"});
                   });
    }
}

HttpServer::~HttpServer() = default;

bool HttpServer::servePictures(const std::string& folder) {
    // The library refuses paths that climb out of the folder.
    return http_->set_mount_point("/ourGames/pictures", folder);
}

int HttpServer::bind(const std::string& address, int port) {
    // Answers are small and written in pieces: without TCP_NODELAY (inherited by accepted
    // sockets) a kept-alive connection waits for the peer's delayed acknowledgement each time.
    http_->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        listeningSocket_ = socket;
    });
    int bound = port == 0 ? http_->bind_to_any_port(address)
                          : (http_->bind_to_port(address, port) ? port : -1);
    // The library listens with a queue of 5 connections; a burst of players connecting at once
    // would see connections reset. Listening again only lengthens the queue.
    if (bound >= 0 && listeningSocket_ >= 0) ::listen(listeningSocket_, SOMAXCONN);
    return bound;
}

bool HttpServer::serve() {
    return http_->listen_after_bind();
}

void HttpServer::stop() {
    http_->stop();
}

} // namespace server
