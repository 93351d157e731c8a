#include "server/http/http_server.h"

#include <cctype>
#include <fcntl.h>
#include <linux/openat2.h>
#include <map>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace server {

namespace {

constexpr const char* PICTURES_PREFIX = "/ourGames/pictures/";

// Only form bodies are read: any other declared type is refused before its body is.
bool isFormBody(const std::string& contentType) {
    std::string media = contentType.substr(0, contentType.find(';'));
    std::string lower;
    for (char c : media)
        if (c != ' ' && c != '\t')
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.empty() || lower == "application/x-www-form-urlencoded";
}

Answer notFound() {
    return {404, "Not Found"};
}

} // namespace

class HttpServer::Routes final : public HttpRoutes {
  public:
    explicit Routes(Service& service) : service_(service) {
        for (const Endpoint& endpoint : endpoints())
            endpoints_.emplace(endpoint.path, &endpoint);
    }
    ~Routes() override {
        if (pictures_ >= 0) ::close(pictures_);
    }

    bool servePictures(const std::string& folder) {
        pictures_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return pictures_ >= 0;
    }

    HeadDecision route(const HttpRequest& head) override {
        bool reads = head.method == "GET" || head.method == "HEAD";
        // Health probes the store with a write, which may block: it is answered on a worker.
        if (head.path == "/healthz" && reads) return ReadBody{};
        if (pictures_ >= 0 && reads && head.path.rfind(PICTURES_PREFIX, 0) == 0)
            return picture(head.path.substr(std::string(PICTURES_PREFIX).size()));
        auto found = endpoints_.find(head.path);
        if (found == endpoints_.end()) return notFound();
        if (head.method != "POST") return Answer{405, "Method Not Allowed", {{"Allow", "POST"}}};
        if (!isFormBody(head.contentType)) return refusalAnswer(protocol::Refusal::BadRequest);
        return ReadBody{};
    }

    Answer answer(const HttpRequest& request) override {
        if (request.path == "/healthz") return health(service_);
        auto found = endpoints_.find(request.path);
        if (found == endpoints_.end()) return notFound();
        auto form = protocol::decodeForm(request.body);
        auto* decoded = std::get_if<protocol::Form>(&form);
        if (!decoded) return refusalAnswer(protocol::Refusal::BadRequest);
        return server::serve(service_, *found->second, *decoded,
                             {request.authorization, request.clientAddress});
    }

  private:
    // A regular file inside the folder, reached without following any symbolic link.
    HeadDecision picture(const std::string& name) const {
        if (name.empty()) return notFound();
        open_how how{};
        how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        int fd =
            static_cast<int>(::syscall(SYS_openat2, pictures_, name.c_str(), &how, sizeof how));
        if (fd < 0) return notFound();
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return notFound();
        }
        return FileAnswer{fd, static_cast<std::uint64_t>(status.st_size)};
    }

    Service& service_;
    std::map<std::string, const Endpoint*> endpoints_;
    int pictures_ = -1;
};

HttpServer::HttpServer(Service& service, HttpLimits limits)
    : routes_(std::make_unique<Routes>(service)),
      daemon_(std::make_unique<HttpDaemon>(*routes_, std::move(limits))) {}

HttpServer::~HttpServer() = default;

bool HttpServer::servePictures(const std::string& folder) {
    return routes_->servePictures(folder);
}

int HttpServer::bind(const std::string& address, int port) {
    return daemon_->start(address, port);
}

bool HttpServer::serve() {
    daemon_->run();
    return true;
}

void HttpServer::stop() {
    daemon_->stop();
}

} // namespace server
