// libFuzzer target for whole HTTP requests through the server's HTTP layer: each input is written
// as the bytes of one connection to a daemon on 127.0.0.1, whose one endpoint decodes a form.
// Whatever the bytes, the connection must end (answered or closed, never left hanging), every
// answer must be an HTTP answer without exception text, no body over the limit and no body of a
// GET may reach a handler, and a form the handler decodes must survive its round trip.

#include "protocol/form.h"
#include "server/http/http_daemon.h"

#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace server {
// The access log of the layer, which would bury the fuzzer's own output.
void logLine(const std::string&) {}
} // namespace server

namespace {

constexpr size_t BODY_LIMIT = 1024;

class FormEcho final : public server::HttpRoutes {
  public:
    server::HeadDecision route(const server::HttpRequest& head) override {
        if (head.path == "/healthz" && head.method == "GET") return server::Answer{200, "OK"};
        if (head.path != "/form") return server::Answer{404, "Not Found"};
        if (head.method != "POST") return server::Answer{405, "Method Not Allowed"};
        return server::ReadBody{};
    }
    server::Answer answer(const server::HttpRequest& request) override {
        if (request.method != "POST" || request.body.size() > BODY_LIMIT) std::abort();
        auto form = protocol::decodeForm(request.body);
        auto* decoded = std::get_if<protocol::Form>(&form);
        if (!decoded) return {400, "e1"};
        auto again = protocol::decodeForm(protocol::encodeForm(decoded->fields()));
        if (!std::holds_alternative<protocol::Form>(again) ||
            std::get<protocol::Form>(again).fields() != decoded->fields())
            std::abort();
        return {200, protocol::encodeForm(decoded->fields())};
    }
};

struct Layer {
    Layer() {
        server::HttpLimits limits;
        limits.maxBodyBytes = BODY_LIMIT;
        // Short limits: most inputs are unfinished requests, which only the limits end.
        limits.requestDeadline = std::chrono::milliseconds(60);
        limits.idleLimit = std::chrono::milliseconds(60);
        limits.maxConnections = 64;
        limits.workers = 2;
        daemon = std::make_unique<server::HttpDaemon>(routes, limits);
        port = daemon->start("127.0.0.1", 0);
        if (port <= 0) std::abort();
        thread = std::thread([this] { daemon->run(); });
    }
    FormEcho routes;
    std::unique_ptr<server::HttpDaemon> daemon;
    int port = 0;
    std::thread thread; // serves until the process ends
};

Layer& layer() {
    static auto* running = new Layer;
    return *running;
}

// Writes the bytes, ends the client's side and reads until the server closes the connection.
std::string talk(int port, const std::string& bytes) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    timeval wait{5, 0}; // far beyond the deadline and the idle limit: silence this long is a hang
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string received;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            received.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) std::abort(); // left hanging
        break;
    }
    ::close(fd);
    return received;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string answer = talk(layer().port, std::string(reinterpret_cast<const char*>(data), size));
    if (!answer.empty() && answer.rfind("HTTP/1.", 0) != 0) std::abort();
    if (answer.find("EXCEPTION") != std::string::npos) std::abort();
    return 0;
}
