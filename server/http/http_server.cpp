#include "server/http/http_server.h"

#include "server/log.h"

#include <httplib.h>

#include <chrono>
#include <regex>

namespace server {

namespace {

thread_local std::chrono::steady_clock::time_point requestStart;

// Paths come from the network: keep the log line one printable line of bounded length.
std::string printable(const std::string& text) {
    constexpr size_t MAX_LOGGED = 200;
    std::string out;
    for (char c : text.substr(0, MAX_LOGGED))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text.size() > MAX_LOGGED ? out + "..." : out;
}

std::string exactPath(const std::string& path) {
    return std::regex_replace(path, std::regex(R"([.])"), R"(\.)");
}

void answer(httplib::Response& response, const Answer& result) {
    response.status = result.status;
    response.set_content(result.body, "text/plain; charset=utf-8");
}

} // namespace

HttpServer::HttpServer(Service& service, int threads) : http_(std::make_unique<httplib::Server>()) {
    auto count = static_cast<size_t>(threads);
    http_->new_task_queue = [count] { return new httplib::ThreadPool(count); };
    http_->set_payload_max_length(MAX_BODY_BYTES);
    http_->set_keep_alive_max_count(1000);
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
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
    http_->Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        answer(response, okAnswer());
    });
    for (const Endpoint& endpoint : endpoints()) {
        Handler handler = endpoint.handler;
        http_->Post(exactPath(endpoint.path),
                    [&service, handler](const httplib::Request& request, httplib::Response& response) {
                        auto form = protocol::decodeForm(request.body);
                        if (auto* decoded = std::get_if<protocol::Form>(&form))
                            answer(response, handler(service, *decoded));
                        else
                            answer(response, refusalAnswer(protocol::Refusal::BadRequest));
                    });
        http_->Get(exactPath(endpoint.path), [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Allow", "POST");
            answer(response, {405, "Method Not Allowed"});
        });
    }
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& address, int port) {
    if (port == 0) return http_->bind_to_any_port(address);
    return http_->bind_to_port(address, port) ? port : -1;
}

bool HttpServer::serve() { return http_->listen_after_bind(); }

void HttpServer::stop() { http_->stop(); }

} // namespace server
