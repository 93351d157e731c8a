#pragma once
// A small HTTP server in its own process on 127.0.0.1, started by the test: GET answers
// "GET <path>" (404 under /missing, after 3 s under /slow), GET /hits?path=P answers how many
// requests for P it saw, POST answers 201 with the request's content type, a newline and the body.
// It ends when the test closes its standard input, or dies.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class TestServer {
  public:
    TestServer() {
        int out[2], in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(in[0], STDIN_FILENO);
            for (int fd : {out[0], out[1], in[0], in[1]})
                ::close(fd);
            ::execlp("python3", "python3", "-c", SCRIPT, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        // The server stops when this end closes, which also happens when the test dies.
        lifeline_ = in[1];
        // The server writes its port once it listens.
        if (std::FILE* portLine = ::fdopen(out[0], "r")) {
            if (std::fscanf(portLine, "%d", &port_) != 1) port_ = 0;
            std::fclose(portLine);
        }
    }
    ~TestServer() {
        if (lifeline_ >= 0) ::close(lifeline_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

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
    pid_t pid_ = -1;
    int lifeline_ = -1;
    int port_ = 0;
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
