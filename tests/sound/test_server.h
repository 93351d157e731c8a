#pragma once
// A small HTTP server in its own process on 127.0.0.1, started by the test: GET answers
// "GET <path>" (404 under /missing, after 3 s under /slow), GET /hits?path=P answers how many
// requests for P it saw, POST answers 201 with the request's content type, a newline and the body.

#include "support/python_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class TestServer {
  public:
    int port() const { return process_.port(); }
    std::string url(const std::string& path) const { return process_.url(path); }

  private:
    static constexpr const char* SCRIPT = R"(
import collections, http.server, os, sys, threading, time, urllib.parse
hits = collections.Counter()
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        if url.path == "/hits":
            wanted = urllib.parse.parse_qs(url.query).get("path", [""])[0]
            return self.reply(200, str(hits[wanted]).encode())
        hits[url.path] += 1
        if url.path.startswith("/slow"):
            time.sleep(3)
        status = 404 if url.path.startswith("/missing") else 200
        self.reply(status, ("GET " + self.path).encode())
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.reply(201, (self.headers.get("Content-Type", "") + "\n").encode() + body)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
def leave_with_the_test():
    sys.stdin.read()
    os._exit(0)
threading.Thread(target=leave_with_the_test, daemon=True).start()
print(server.server_address[1], flush=True)
server.serve_forever()
)";
    PythonServer process_{SCRIPT};
};

// A loopback port that nothing listens on.
inline int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}
