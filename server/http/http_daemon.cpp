#include "server/http/http_daemon.h"

#include "protocol/refusal.h"
#include "server/http/worker_pool.h"
#include "server/log.h"

#include <microhttpd.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <netdb.h>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// What a connection is doing, for the sweeper's limits.
enum class Phase {
    Reading,  // a request, from its first byte until its answer is taken
    Handling, // the server's own work: no limit
    Idle,     // kept alive between requests
};

// Paths come from the network: keep the log line one printable line of bounded length.
std::string printable(const std::string& text) {
    constexpr size_t MAX_LOGGED = 200;
    std::string out;
    for (char c : text.substr(0, MAX_LOGGED))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text.size() > MAX_LOGGED ? out + "..." : out;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::string lower;
    for (char c : a)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == b;
}

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A target that decodes to a NUL or a control byte ("a.png%00.txt") names nothing we serve.
bool targetDecodesToControl(const std::string& target) {
    for (size_t i = 0; i < target.size(); ++i) {
        if (isControl(target[i])) return true;
        if (target[i] != '%' || i + 2 >= target.size()) continue;
        int high = hexDigit(target[i + 1]), low = hexDigit(target[i + 2]);
        if (high >= 0 && low >= 0 && isControl(static_cast<char>(high * 16 + low))) return true;
    }
    return false;
}

std::string numericAddress(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address && address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address && address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text;
}

// The framing headers of a request, read once.
struct HeadScan {
    int lengths = 0;
    std::string length;
    std::optional<std::string> transferCoding;
    std::string forwardedFor;
    bool controlBytes = false;
};

MHD_Result scanHeader(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                      size_t valueSize) {
    auto& scan = *static_cast<HeadScan*>(cls);
    std::string name(key, keySize), text(value ? value : "", value ? valueSize : 0);
    if (std::any_of(name.begin(), name.end(), isControl) ||
        std::any_of(text.begin(), text.end(), isControl))
        scan.controlBytes = true;
    if (equalsIgnoringCase(name, "content-length")) {
        ++scan.lengths;
        scan.length = trimmed(text);
    } else if (equalsIgnoringCase(name, "transfer-encoding")) {
        scan.transferCoding = trimmed(text);
    } else if (equalsIgnoringCase(name, "x-forwarded-for")) {
        scan.forwardedFor = text; // the last one carries the balancer's entry
    }
    return MHD_YES;
}

std::string header(MHD_Connection* connection, const char* name) {
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value ? value : "";
}

const char* contentTypeOf(const std::string& path) {
    static const std::map<std::string, const char*> types = {
        {"png", "image/png"},         {"jpg", "image/jpeg"},  {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},         {"webp", "image/webp"}, {"svg", "image/svg+xml"},
        {"json", "application/json"}, {"txt", "text/plain"}};
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return "application/octet-stream";
    std::string extension;
    for (char c : path.substr(dot + 1))
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto found = types.find(extension);
    return found == types.end() ? "application/octet-stream" : found->second;
}

// A failure of our own: its text goes to the log, never to the client.
Answer unavailable() {
    return {500, protocol::refusalCode(protocol::Refusal::Unavailable)};
}

Answer badRequest(int status = 400) {
    return {status, protocol::refusalCode(protocol::Refusal::BadRequest)};
}

struct Link {
    int watch = -1; // a duplicate of the socket: shutting it down ends the connection
    std::string address;
    bool behindBalancer = false;
    Phase phase = Phase::Reading;
    Clock::time_point since; // of the phase
    std::string target;      // of the request being read, as sent
    bool cut = false;        // shut down by the sweeper
};

struct Exchange {
    Link* link = nullptr;
    HttpRequest request;
    Clock::time_point start;
    std::string countedAddress; // in forwardedInFlight while set
    bool declaresBody = false;
    bool tooLarge = false;
    bool queued = false;
    std::optional<Answer> answer; // the worker's, or one decided on the head
    std::optional<FileAnswer> file;
    int status = 0;
};

} // namespace

struct HttpDaemon::State {
    State(HttpRoutes& handlers, HttpLimits held)
        : routes(handlers), limits(std::move(held)), workers(limits.workers) {}

    HttpRoutes& routes;
    const HttpLimits limits;
    WorkerPool workers; // first made, last ended: no handler outlives the daemon
    MHD_Daemon* daemon = nullptr;

    std::mutex mutex;                // guards everything below
    std::condition_variable changed; // while stopping: a request has ended
    std::condition_variable sweeperWake;
    std::set<Link*> links;
    std::map<std::string, unsigned> forwardedInFlight;
    size_t exchanges = 0; // requests begun and not ended
    size_t handling = 0;  // requests with a worker
    bool stopping = false;
    bool ended = false;
    std::thread sweeper;

    MHD_Result access(MHD_Connection* connection, Exchange*& exchange, const char* url,
                      const char* method, const char* upload, size_t* uploadSize);
    MHD_Result begin(MHD_Connection* connection, Exchange& exchange);
    std::optional<Answer> refusal(MHD_Connection* connection, Exchange& exchange);
    MHD_Result queue(MHD_Connection* connection, Exchange& exchange, const Answer& answer,
                     bool close);
    MHD_Result queueFile(MHD_Connection* connection, Exchange& exchange);
    void handOver(MHD_Connection* connection, Exchange& exchange);
    void completed(Exchange* exchange);
    void sweep();
};

namespace {

Link* linkOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Link*>(info->socket_context) : nullptr;
}

void onConnection(void* cls, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode event) {
    auto& state = *static_cast<HttpDaemon::State*>(cls);
    if (event == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* link = new Link;
        const auto* fd = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        link->watch = fd ? ::dup(fd->connect_fd) : -1;
        const auto* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        link->address = numericAddress(peer ? peer->client_addr : nullptr);
        const auto& proxies = state.limits.trustedProxies;
        link->behindBalancer =
            std::find(proxies.begin(), proxies.end(), link->address) != proxies.end();
        link->since = Clock::now(); // the first request's first byte is on its way
        std::lock_guard lock(state.mutex);
        state.links.insert(link);
        *socketContext = link;
    } else if (auto* link = static_cast<Link*>(*socketContext)) {
        {
            std::lock_guard lock(state.mutex);
            state.links.erase(link);
        }
        if (link->watch >= 0) ::close(link->watch);
        delete link;
        *socketContext = nullptr;
    }
}

// Called once a request line has arrived, before its headers.
void* onRequestLine(void* cls, const char* uri, MHD_Connection* connection) {
    auto& state = *static_cast<HttpDaemon::State*>(cls);
    if (Link* link = linkOf(connection)) {
        std::lock_guard lock(state.mutex);
        if (link->phase == Phase::Idle) {
            link->phase = Phase::Reading;
            link->since = Clock::now();
        }
        link->target = uri ? uri : "";
    }
    return nullptr;
}

MHD_Result onAccess(void* cls, MHD_Connection* connection, const char* url, const char* method,
                    const char*, const char* upload, size_t* uploadSize, void** context) {
    auto& state = *static_cast<HttpDaemon::State*>(cls);
    auto*& exchange = reinterpret_cast<Exchange*&>(*context);
    return state.access(connection, exchange, url, method, upload, uploadSize);
}

void onCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    auto& state = *static_cast<HttpDaemon::State*>(cls);
    state.completed(static_cast<Exchange*>(*context));
    *context = nullptr;
}

} // namespace

MHD_Result HttpDaemon::State::access(MHD_Connection* connection, Exchange*& exchange,
                                     const char* url, const char* method, const char* upload,
                                     size_t* uploadSize) {
    if (!exchange) {
        exchange = new Exchange;
        exchange->link = linkOf(connection);
        exchange->request.method = method ? method : "";
        exchange->request.path = url ? url : "";
        return begin(connection, *exchange);
    }
    if (exchange->queued) { // refused: what still arrives is dropped, and the connection closes
        *uploadSize = 0;
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        auto& body = exchange->request.body;
        if (exchange->tooLarge || body.size() + *uploadSize > limits.maxBodyBytes) {
            // A body without a declared length (chunked) that outgrows the limit. The library
            // takes an answer only once the body has ended: until then what arrives is dropped
            // unkept, and the deadline ends a body that does not end.
            exchange->tooLarge = true;
            std::string().swap(body);
            *uploadSize = 0;
            return MHD_YES;
        }
        body.append(upload, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    if (exchange->tooLarge) return queue(connection, *exchange, badRequest(413), true);
    if (exchange->file) return queueFile(connection, *exchange);
    if (exchange->answer) return queue(connection, *exchange, *exchange->answer, false);
    handOver(connection, *exchange);
    return MHD_YES;
}

MHD_Result HttpDaemon::State::begin(MHD_Connection* connection, Exchange& exchange) {
    HttpRequest& request = exchange.request;
    request.contentType = header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    request.authorization = header(connection, MHD_HTTP_HEADER_AUTHORIZATION);
    {
        std::lock_guard lock(mutex);
        ++exchanges;
        if (exchange.link) {
            exchange.start = exchange.link->since;
            request.rawTarget = exchange.link->target;
        } else {
            exchange.start = Clock::now();
        }
    }
    if (auto refused = refusal(connection, exchange))
        return queue(connection, exchange, *refused, true);
    HeadDecision decision;
    try {
        decision = routes.route(request);
    } catch (const std::exception& error) {
        logLine("a request to " + printable(request.path) + " failed: " + error.what());
        return queue(connection, exchange, unavailable(), true);
    }
    if (std::holds_alternative<ReadBody>(decision)) return MHD_YES; // the body follows
    // Answered on the head: a declared body is never read, so the connection closes after the
    // answer. Without one the answer waits for the library's next call, which keeps the
    // connection alive.
    if (auto* file = std::get_if<FileAnswer>(&decision)) { // only GET and HEAD: no body
        exchange.file = *file;
        return MHD_YES;
    }
    auto& answer = std::get<Answer>(decision);
    if (exchange.declaresBody) return queue(connection, exchange, answer, true);
    exchange.answer = std::move(answer);
    return MHD_YES;
}

// The limits a request's head must pass before anything of its body is read.
std::optional<Answer> HttpDaemon::State::refusal(MHD_Connection* connection, Exchange& exchange) {
    HeadScan scan;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, scanHeader, &scan);
    std::uint64_t length = 0;
    if (scan.lengths > 0) {
        const char* end = scan.length.data() + scan.length.size();
        auto [stop, error] = std::from_chars(scan.length.data(), end, length);
        if (scan.length.empty() || error != std::errc() || stop != end || scan.lengths > 1)
            return badRequest();
    }
    if (scan.controlBytes || targetDecodesToControl(exchange.request.rawTarget))
        return badRequest();
    if (scan.transferCoding &&
        (scan.lengths > 0 || !equalsIgnoringCase(*scan.transferCoding, "chunked")))
        return badRequest();
    exchange.declaresBody = length > 0 || scan.transferCoding;
    const std::string& method = exchange.request.method;
    if (exchange.declaresBody && (method == "GET" || method == "HEAD")) return badRequest();
    if (length > limits.maxBodyBytes) return badRequest(413);

    Link* link = exchange.link;
    if (link) exchange.request.clientAddress = link->address;
    if (link && link->behindBalancer) {
        auto comma = scan.forwardedFor.rfind(',');
        std::string client = trimmed(
            comma == std::string::npos ? scan.forwardedFor : scan.forwardedFor.substr(comma + 1));
        if (client.empty()) client = link->address;
        std::lock_guard lock(mutex);
        unsigned& inFlight = forwardedInFlight[client];
        if (inFlight >= limits.connectionsPerAddress) {
            if (inFlight == 0) forwardedInFlight.erase(client);
            return Answer{429, protocol::refusalCode(protocol::Refusal::Unavailable)};
        }
        ++inFlight;
        exchange.countedAddress = client;
        exchange.request.clientAddress = client;
    }
    return std::nullopt;
}

MHD_Result HttpDaemon::State::queue(MHD_Connection* connection, Exchange& exchange,
                                    const Answer& answer, bool close) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8");
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    exchange.queued = queued == MHD_YES;
    exchange.status = answer.status;
    return queued;
}

MHD_Result HttpDaemon::State::queueFile(MHD_Connection* connection, Exchange& exchange) {
    FileAnswer file = *exchange.file;
    exchange.file.reset();
    MHD_Response* response = MHD_create_response_from_fd64(file.size, file.fd); // owns it now
    if (!response) {
        ::close(file.fd);
        return MHD_NO;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            contentTypeOf(exchange.request.path));
    MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    exchange.queued = queued == MHD_YES;
    exchange.status = MHD_HTTP_OK;
    return queued;
}

void HttpDaemon::State::handOver(MHD_Connection* connection, Exchange& exchange) {
    {
        std::lock_guard lock(mutex);
        ++handling;
        if (exchange.link) exchange.link->phase = Phase::Handling;
    }
    MHD_suspend_connection(connection);
    workers.submit([this, connection, &exchange] {
        Answer answer;
        try {
            answer = routes.answer(exchange.request);
        } catch (const std::exception& error) {
            // The text stays in the log: nothing of it goes to the client.
            logLine("a request to " + printable(exchange.request.path) +
                    " failed: " + error.what());
            answer = unavailable();
        }
        exchange.answer = std::move(answer);
        {
            std::lock_guard lock(mutex);
            if (exchange.link) { // the answer must be taken within the deadline
                exchange.link->phase = Phase::Reading;
                exchange.link->since = Clock::now();
            }
        }
        // Resumed before it stops counting as handled, so that the daemon is never stopped with
        // it suspended; from here on the exchange is the event thread's.
        MHD_resume_connection(connection);
        std::lock_guard lock(mutex);
        --handling;
        if (stopping) changed.notify_all();
    });
}

void HttpDaemon::State::completed(Exchange* exchange) {
    if (!exchange) return;
    if (exchange->status != 0) {
        auto elapsed =
            std::chrono::duration<double, std::milli>(Clock::now() - exchange->start).count();
        char took[32];
        std::snprintf(took, sizeof took, "%.2fms", elapsed);
        logLine(printable(exchange->request.method) + " " + printable(exchange->request.path) +
                " " + std::to_string(exchange->status) + " " + took);
    }
    {
        std::lock_guard lock(mutex);
        --exchanges;
        if (!exchange->countedAddress.empty()) {
            auto counted = forwardedInFlight.find(exchange->countedAddress);
            if (counted != forwardedInFlight.end() && --counted->second == 0)
                forwardedInFlight.erase(counted);
        }
        if (exchange->link) {
            exchange->link->phase = Phase::Idle;
            exchange->link->since = Clock::now();
        }
        if (stopping) changed.notify_all(); // only a stopping daemon waits for requests to end
    }
    if (exchange->file) ::close(exchange->file->fd); // never answered
    delete exchange;
}

void HttpDaemon::State::sweep() {
    // Often enough that a limit is overrun by a fifth of the deadline at most.
    auto interval = std::clamp(limits.requestDeadline / 5, std::chrono::milliseconds(10),
                               std::chrono::milliseconds(200));
    std::unique_lock lock(mutex);
    while (!sweeperWake.wait_for(lock, interval, [this] { return ended; })) {
        auto now = Clock::now();
        bool crowded = links.size() * 4 >= static_cast<size_t>(limits.maxConnections) * 3;
        auto idleLimit = crowded ? limits.crowdedIdleLimit : limits.idleLimit;
        size_t overran = 0;
        std::string overranFrom;
        for (Link* link : links) {
            if (link->cut || link->watch < 0) continue;
            bool overdue =
                link->phase == Phase::Reading && now - link->since > limits.requestDeadline;
            // Counted from the last answer, whatever trickles in since: a request line dripped on a
            // kept-alive connection is bounded too.
            bool idleTooLong = link->phase == Phase::Idle && now - link->since > idleLimit;
            if (!overdue && !idleTooLong) continue;
            ::shutdown(link->watch, SHUT_RDWR);
            link->cut = true;
            if (overdue && overran++ == 0) overranFrom = link->address;
        }
        if (overran == 0) continue;
        // One line a sweep, written without holding up the event loops.
        lock.unlock();
        logLine("closed " + std::to_string(overran) +
                " connection(s) whose request overran the deadline, the first from " + overranFrom);
        lock.lock();
    }
}

HttpDaemon::HttpDaemon(HttpRoutes& routes, HttpLimits limits)
    : state_(std::make_unique<State>(routes, std::move(limits))) {}

HttpDaemon::~HttpDaemon() {
    {
        std::lock_guard lock(state_->mutex);
        state_->ended = true;
    }
    state_->sweeperWake.notify_all();
    if (state_->sweeper.joinable()) state_->sweeper.join();
    if (state_->daemon) MHD_stop_daemon(state_->daemon);
}

int HttpDaemon::start(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found) return -1;
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    if (found->ai_family == AF_INET6) flags |= MHD_USE_IPv6;
    const HttpLimits& limits = state_->limits;
    // The library's own limit per address, unless a balancer speaks for its clients: then their
    // requests are counted by the address it passes on.
    unsigned perAddress = limits.trustedProxies.empty() ? limits.connectionsPerAddress : 0;
    state_->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &onAccess, state_.get(), MHD_OPTION_SOCK_ADDR, found->ai_addr,
        MHD_OPTION_THREAD_POOL_SIZE, std::max(1u, limits.eventThreads), MHD_OPTION_CONNECTION_LIMIT,
        limits.maxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, perAddress,
        MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_LISTEN_BACKLOG_SIZE,
        static_cast<unsigned>(SOMAXCONN), MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, state_.get(),
        MHD_OPTION_NOTIFY_CONNECTION, &onConnection, state_.get(), MHD_OPTION_URI_LOG_CALLBACK,
        &onRequestLine, state_.get(), MHD_OPTION_END);
    freeaddrinfo(found);
    if (!state_->daemon) return -1;
    state_->sweeper = std::thread([this] { state_->sweep(); });
    const auto* info = MHD_get_daemon_info(state_->daemon, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : -1;
}

void HttpDaemon::run() {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    state.changed.wait(lock, [&] { return state.stopping; });
    lock.unlock();
    MHD_socket listening = MHD_quiesce_daemon(state.daemon);
    if (listening != MHD_INVALID_SOCKET) ::close(listening);
    lock.lock();
    // A handler runs to its end (its connection is held by the library until then); a request
    // still arriving gets the request deadline.
    state.changed.wait(lock, [&] { return state.handling == 0; });
    state.changed.wait_for(lock, state.limits.requestDeadline,
                           [&] { return state.exchanges == 0 && state.handling == 0; });
    lock.unlock();
    MHD_stop_daemon(state.daemon);
    state.daemon = nullptr;
}

void HttpDaemon::stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
}

} // namespace server
