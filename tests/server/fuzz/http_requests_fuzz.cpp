// libFuzzer target for whole HTTP requests through the server's HTTP layer: each input is written
// as the bytes of one connection to a daemon on 127.0.0.1, whose one endpoint decodes a form.
// Whatever the bytes, the connection must end (answered or closed, never left hanging), every
// answer must be an HTTP answer without exception text, no body over the limit and no body of a
// GET may reach a handler, and a form the handler decodes must survive its round trip.

#include "protocol/form.h"
#include "server/http/http_daemon.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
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
        // Nothing of the input comes back: the answer's text is the layer's alone.
        return {200, std::to_string(decoded->fields().size())};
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

using Clock = std::chrono::steady_clock;

// Silence this long, far beyond the deadline and the idle limit, is a hang.
constexpr auto SILENCE = std::chrono::seconds(5);

// libFuzzer's timer signal (every few seconds, without SA_RESTART) interrupts whatever blocks on
// this thread, a connect() not yet through its handshake on a busy machine included: every wait is
// a poll that is taken up again when interrupted, and false only once the silence has passed.
bool waitFor(int fd, short events) {
    auto until = Clock::now() + SILENCE;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd one{fd, events, 0};
        int ready = ::poll(&one, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) std::abort();
    }
}

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) std::abort();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) std::abort();
        int error = 0;
        socklen_t size = sizeof error;
        if (!waitFor(fd, POLLOUT)) std::abort(); // not even accepted by the kernel
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) std::abort();
    }
    return fd;
}

// Writes the bytes, ends the client's side and reads until the server closes the connection. A
// server that stops reading early is fine as long as it then answers or closes.
std::string talk(int port, const std::string& bytes) {
    int fd = connectTo(port);
    for (size_t sent = 0; sent < bytes.size();) {
        ssize_t wrote = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<size_t>(wrote);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLOUT)) std::abort(); // left hanging: nothing read, nothing closed
        } else if (errno != EINTR) {
            break; // closed by the server
        }
    }
    ::shutdown(fd, SHUT_WR);
    std::string received;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            received.append(buffer, static_cast<size_t>(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLIN)) std::abort(); // left hanging
        } else if (got == 0 || errno != EINTR) {
            break; // closed, or reset, by the server
        }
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
