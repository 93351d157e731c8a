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

// A loopback port that refuses connections for as long as this lives: the port
// stays bound (but never listens), so no other process running tests can take it.
class RefusingLoopbackPort {
  public:
    RefusingLoopbackPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingLoopbackPort() { ::close(fd_); }
    RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
    RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int fd_;
    int port_ = 0;
};
