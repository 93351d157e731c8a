#pragma once
// A game server with scripted answers, in its own process on 127.0.0.1, started by the test: a
// POST to an endpoint answers the text the test wrote for it (after the delay the test set), a
// GET of a profile picture answers the file "picture-" + the id (after its delay), or else the
// file "picture", when the test wrote one, and every request is kept so the test can read what it
// carried.

#include "protocol/form.h"

#include "support/python_server.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ScriptedServer {
  public:
    explicit ScriptedServer(std::filesystem::path folder)
        : folder_(std::move(folder)), process_(SCRIPT, {folder_.string()}) {}

    std::string baseUrl() const { return process_.url("/"); }

    void answer(const std::string& endpoint, const std::string& body, double delaySeconds = 0) {
        std::ofstream(folder_ / (endpoint + ".next")) << body;
        std::filesystem::rename(folder_ / (endpoint + ".next"), folder_ / endpoint);
        std::ofstream(folder_ / (endpoint + ".delay")) << delaySeconds;
    }

    // The paths of the downloads so far.
    std::vector<std::string> downloads() const {
        std::vector<std::string> paths;
        std::ifstream log(folder_ / "requests.log");
        std::string line;
        while (std::getline(log, line))
            if (line.rfind("GET ", 0) == 0) paths.push_back(line.substr(4));
        return paths;
    }

    // The decoded forms of the requests to an endpoint so far, oldest first.
    std::vector<protocol::Form> requests(const std::string& endpoint) const {
        std::vector<protocol::Form> forms;
        std::ifstream log(folder_ / "requests.log");
        std::string line;
        while (std::getline(log, line)) {
            auto space = line.find(' ');
            if (space == std::string::npos || line.substr(0, space) != endpoint) continue;
            auto form = protocol::decodeForm(line.substr(space + 1));
            if (auto* decoded = std::get_if<protocol::Form>(&form)) forms.push_back(*decoded);
        }
        return forms;
    }

  private:
    static constexpr const char* SCRIPT = R"(
import http.server, os, sys, threading, time
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
lock = threading.Lock()
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        with lock:
            with open(os.path.join(folder, "requests.log"), "ab") as log:
                log.write(b"GET " + self.path.encode() + b"\n")
        parts = self.path.split("/")
        own = os.path.join(folder, "picture-" + (parts[2] if len(parts) > 2 else ""))
        try:
            time.sleep(float(open(own + ".delay").read() or 0))
        except (OSError, ValueError):
            pass
        try:
            answer, status = open(own if os.path.exists(own) else os.path.join(folder, "picture"), "rb").read(), 200
        except OSError:
            answer, status = b"", 404
        self.send_response(status)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        endpoint = self.path.rsplit("/", 1)[-1]
        with lock:
            with open(os.path.join(folder, "requests.log"), "ab") as log:
                log.write(endpoint.encode() + b" " + body + b"\n")
        try:
            delay = float(open(os.path.join(folder, endpoint + ".delay")).read() or 0)
        except (OSError, ValueError):
            delay = 0
        time.sleep(delay)
        try:
            answer = open(os.path.join(folder, endpoint), "rb").read()
        except OSError:
            answer = b"OK"
        self.send_response(200)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
sys.stdout.close()
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
)";
    std::filesystem::path folder_;
    PythonServer process_;
};
