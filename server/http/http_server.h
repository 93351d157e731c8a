#pragma once
// The HTTP face of the service: routes the endpoints (POST only), answers /healthz, refuses
// oversized bodies before reading them, and writes one access-log line per request.

#include "server/handlers/service.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class HttpServer {
  public:
    HttpServer(Service& service, int threads);
    ~HttpServer();

    // Binds the address; port 0 takes any free port. Answers the bound port, or -1.
    int bind(const std::string& address, int port);
    // Serves the files of `folder` (GET and HEAD) below /ourGames/pictures/; false when it is
    // not a folder.
    bool servePictures(const std::string& folder);
    // Serves until stop(); requests in flight are finished first.
    bool serve();
    void stop();

  private:
    std::unique_ptr<httplib::Server> http_;
    int listeningSocket_ = -1;
};

// The largest request body taken; a larger one is refused unread.
constexpr size_t MAX_BODY_BYTES = 64 * 1024;

} // namespace server
