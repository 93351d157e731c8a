#pragma once
// The connections of the HTTP face, on libmicrohttpd: a few event threads hold every connection
// and move their bytes, the library frames requests, and handlers run on a pool of workers. On
// top of what the library checks, every request is held to the limits below before any of its
// body is read: one body limit whatever the transfer coding, no body on GET or HEAD, exactly one
// well-formed length and never a length with chunked, no NUL or control bytes in a header, a
// deadline for the whole request, an idle limit that shortens as the connections near their
// ceiling, and a limit of connections (or, behind a trusted balancer, requests) per address.

#include "server/handlers/service.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace server {

struct HttpLimits {
    size_t maxBodyBytes = 64 * 1024; // a larger body is refused (413) and never handled
    // From a request's first byte until its answer is taken.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
    // A kept-alive connection whose next request line has not come whole this long after the
    // last answer is closed; once three quarters of the connections are taken, sooner.
    std::chrono::milliseconds idleLimit = std::chrono::seconds(30);
    std::chrono::milliseconds crowdedIdleLimit = std::chrono::seconds(2);
    unsigned maxConnections = 2000;
    unsigned connectionsPerAddress = 64;
    // Balancers whose connections carry their clients' addresses (the last X-Forwarded-For
    // entry): their requests count against that address, at most connectionsPerAddress at once.
    std::vector<std::string> trustedProxies;
    size_t workers = 8;        // threads that run handlers
    unsigned eventThreads = 1; // threads that move the connections' bytes, each its own epoll
};

struct HttpRequest {
    std::string method;
    std::string path;      // decoded; without the query
    std::string rawTarget; // the request target as sent
    std::string contentType;
    std::string authorization;
    // The peer, or for a trusted balancer the client it names (the last X-Forwarded-For entry).
    std::string clientAddress;
    std::string body;
};

// The routes' answer to a request's head.
struct ReadBody {}; // read the body, then answer it on a worker
struct FileAnswer { // the contents of an open regular file, which the daemon then owns
    int fd = -1;
    std::uint64_t size = 0;
};
using HeadDecision = std::variant<ReadBody, Answer, FileAnswer>;

class HttpRoutes {
  public:
    virtual ~HttpRoutes() = default;
    // On the event thread, once the head has passed the framing checks: must not block.
    virtual HeadDecision route(const HttpRequest& head) = 0;
    // On a worker, with the whole body.
    virtual Answer answer(const HttpRequest& request) = 0;
};

class HttpDaemon {
  public:
    HttpDaemon(HttpRoutes& routes, HttpLimits limits);
    HttpDaemon(const HttpDaemon&) = delete;
    HttpDaemon& operator=(const HttpDaemon&) = delete;
    ~HttpDaemon();

    // Listens on the address; port 0 takes any free port. Answers the bound port, or -1.
    int start(const std::string& address, int port);
    // Until stop(): then takes no new connections, finishes the requests begun (for at most the
    // request deadline) and closes the rest.
    void run();
    void stop();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

} // namespace server
