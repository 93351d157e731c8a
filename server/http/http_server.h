#pragma once
// The HTTP face of the service: routes the endpoints (POST of a form only), answers /healthz,
// serves the promotion pictures, and leaves connections, framing and limits to HttpDaemon.

#include "server/handlers/service.h"
#include "server/http/http_daemon.h"

#include <memory>
#include <optional>
#include <string>

namespace server {

class HttpServer {
  public:
    HttpServer(Service& service, HttpLimits limits);
    ~HttpServer();

    // Binds the address; port 0 takes any free port. Answers the bound port, or -1.
    int bind(const std::string& address, int port);
    // Serves the regular files inside `folder` (GET and HEAD) below /ourGames/pictures/; false
    // when it is not a folder.
    bool servePictures(const std::string& folder);
    // Serves until stop(); requests in flight are finished first.
    bool serve();
    void stop();

    class Routes;

  private:
    std::unique_ptr<Routes> routes_;
    std::unique_ptr<HttpDaemon> daemon_;
};

} // namespace server
