#pragma once
// A small HTTP server in its own process on 127.0.0.1, started by the test: GET answers
// "GET <path>" (404 under /missing, after 3 s under /slow), GET /hits?path=P answers how many
// requests for P it saw, POST answers 201 with the request's content type, a newline and the body.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class TestServer {
  public:
    TestServer() {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execlp("python3", "python3", "-c", SCRIPT, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The server writes its port once it listens.
        if (std::FILE* in = ::fdopen(out[0], "r")) {
            if (std::fscanf(in, "%d", &port_) != 1) port_ = 0;
            std::fclose(in);
        }
    }
    ~TestServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    static constexpr const char* SCRIPT = R"(
import collections, http.server, sys, time, urllib.parse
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
print(server.server_address[1], flush=True)
server.serve_forever()
)";
    pid_t pid_ = -1;
    int port_ = 0;
};
