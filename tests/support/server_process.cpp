#include "support/server_process.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace servertest {

namespace {

// Splits at whitespace and knows no quoting, so a single argument cannot contain a space.
std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Everything the child needs is prepared before the fork: the test process has threads, and the
// child may only make system calls until it execs.
int spawn(const std::vector<std::string>& args, const std::string& logFile) {
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The copies dup2 makes do not inherit O_CLOEXEC, so the child keeps its output and error
    // streams on the log across the exec while this extra descriptor closes.
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(log, STDERR_FILENO);
        dup2(log, STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the stdio buffers copied from the test process.
        _exit(127);
    }
    close(log);
    return pid;
}

int waitExit(int pid) {
    int status = 0;
    // A child ended by a signal has no exit code and counts as -1, like a failed wait.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

ServerProcess::ServerProcess(std::vector<std::string> extraArgs) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brindle-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    args_ = {BRINDLE_SERVER_BINARY, "--bind", "127.0.0.1", "--port", "0"};
    for (auto& arg : storeArgs())
        args_.push_back(arg);
    for (auto& arg : extraArgs)
        args_.push_back(arg);
    try {
        launch();
    } catch (...) {
        // The destructor does not run for an object that was never made.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

void ServerProcess::restart() {
    stop();
    launch();
}

void ServerProcess::launch() {
    std::filesystem::remove(folder_ + "/server.log");
    pid_ = spawn(args_, folder_ + "/server.log");
    const std::string listening = "listening on 127.0.0.1:";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string text = log();
        if (size_t at = text.find(listening); at != std::string::npos) {
            port_ = std::atoi(text.c_str() + at + listening.size());
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("brindle-server exited at start:\n" + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string text = log();
    kill(pid_, SIGKILL);
    waitExit(pid_);
    pid_ = -1;
    throw std::runtime_error("brindle-server did not start:\n" + text);
}

ServerProcess::~ServerProcess() {
    stop();
    // The error_code form reports a failed removal without throwing, as a destructor must not let
    // an exception out.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> ServerProcess::storeArgs() const {
    const char* configured = std::getenv("BRINDLE_TEST_SERVER_ARGS");
    std::string args = configured && *configured ? configured : "--db {dir}/test.db";
    for (size_t at; (at = args.find("{dir}")) != std::string::npos;)
        args.replace(at, 5, folder_);
    // {name}: a name of this server's own, usable as a database identifier.
    std::string name = std::string(1, 't') += std::to_string(getpid());
    name += '_';
    name += std::filesystem::path(folder_).filename().string();
    // Letters become lower case and anything but letters and digits an underscore: process 4242
    // with folder brindle-server-Ab3xYz gives t4242_brindle_server_ab3xyz. The leading t keeps the
    // name from starting with a digit.
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c))
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                : '_';
    for (size_t at; (at = args.find("{name}")) != std::string::npos;)
        args.replace(at, 6, name);
    return splitWords(args);
}

namespace {

// Guards `sessions`, which maps a player to the latest token and outlives each ServerProcess.
std::mutex sessionsMutex;
std::map<std::string, std::string> sessions;

// The field that names the player an endpoint's request acts for (as the game's client knows it).
const char* actingField(const std::string& endpoint, const protocol::FormFields& fields) {
    static const std::map<std::string, const char*> acting = {
        {"game2015.php", "player"},        {"gameScoreUpdate.php", "playerID"},
        {"gameSawUpdate.php", "playerID"}, {"coinsUpdate.php", "playerID"},
        {"updatePlayerCountry.php", "id"}, {"leaderboardSelect.php", "player"},
        {"dailyResult.php", "playerID"}};
    auto found = acting.find(endpoint);
    if (found == acting.end()) return nullptr;
    bool uploads = std::any_of(fields.begin(), fields.end(),
                               [](const auto& field) { return field.first == "score"; });
    return endpoint == "leaderboardSelect.php" && !uploads ? nullptr : found->second;
}

std::string fieldValue(const protocol::FormFields& fields, const std::string& name) {
    for (const auto& [n, value] : fields)
        if (n == name) return value;
    return {};
}

// The player a handed-out token belongs to, from the request and its answer.
std::string sessionPlayer(const std::string& endpoint, const protocol::FormFields& fields,
                          const std::string& body) {
    // Where the player is found depends on the endpoint: in the request's id for createUser.php,
    // after the first two characters of the body for checkUser.php, and otherwise in the second
    // item of the first row of a JSON answer, so [["x","17"]] gives 17.
    if (endpoint == "createUser.php") return fieldValue(fields, "id");
    if (endpoint == "checkUser.php") return body.size() > 2 ? body.substr(2) : "";
    // With exceptions off, a body that is not JSON parses to a discarded value, which fails
    // is_array and ends in the empty string.
    auto matches = nlohmann::json::parse(body, nullptr, false);
    if (matches.is_array() && !matches.empty() && matches[0].is_array() && matches[0].size() > 1 &&
        matches[0][1].is_string())
        return matches[0][1].get<std::string>();
    return {};
}

} // namespace

std::string sessionOf(const std::string& player) {
    std::lock_guard lock(sessionsMutex);
    auto found = sessions.find(player);
    return found == sessions.end() ? std::string() : found->second;
}

Reply ServerProcess::send(const std::string& path, const std::string& body,
                          const std::string& authorization) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60, 0);
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
    // No answer at all is told by status 0, with the client's error text as the body.
    if (!result) return {0, httplib::to_string(result.error())};
    return {result->status, result->body, result->get_header_value("X-Session-Token")};
}

Reply ServerProcess::postRaw(const std::string& path, const std::string& body,
                             const std::string& authorization) const {
    return send(path, body, authorization);
}

Reply ServerProcess::postAuthorized(const std::string& endpoint, const protocol::FormFields& fields,
                                    const std::string& authorization) const {
    return send("/BrindleSolitaire/php/" + endpoint, protocol::encodeForm(fields), authorization);
}

Reply ServerProcess::post(const std::string& endpoint, const protocol::FormFields& fields) const {
    std::string authorization;
    if (const char* field = actingField(endpoint, fields)) {
        std::string token = sessionOf(fieldValue(fields, field));
        if (!token.empty()) authorization = "Bearer " + token;
    }
    Reply reply = postAuthorized(endpoint, fields, authorization);
    // A newer token replaces the player's older one, so the next post for that player sends the
    // latest.
    if (!reply.sessionToken.empty()) {
        std::string player = sessionPlayer(endpoint, fields, reply.body);
        std::lock_guard lock(sessionsMutex);
        sessions[player] = reply.sessionToken;
    }
    return reply;
}

Reply ServerProcess::get(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    auto result = client.Get(path.c_str());
    if (!result) return {};
    return {result->status, result->body};
}

nlohmann::json ServerProcess::postJson(const std::string& endpoint,
                                       const protocol::FormFields& fields) const {
    return nlohmann::json::parse(post(endpoint, fields).body, nullptr, false);
}

int ServerProcess::runSubcommand(const std::string& command, std::vector<std::string> args) const {
    // The subcommand's name comes first, then the store arguments, then the caller's. Its output
    // goes to a log of its own, so it cannot mix with the server log that launch searches.
    std::vector<std::string> all = {BRINDLE_SERVER_BINARY, command};
    for (auto& arg : storeArgs())
        all.push_back(arg);
    all.insert(all.end(), args.begin(), args.end());
    return waitExit(spawn(all, folder_ + "/subcommand.log"));
}

int ServerProcess::stop() {
    // Nothing is running, either after an earlier stop or after a failed start, so a second stop
    // does no harm and answers -1.
    if (pid_ < 0) return -1;
    kill(pid_, SIGTERM);
    int code = waitExit(pid_);
    pid_ = -1;
    return code;
}

std::string ServerProcess::log() const {
    std::ifstream in(folder_ + "/server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ServerProcess::logOnceItHas(const std::string& wanted) const {
    std::string text = log();
    // At most 500 waits of 20 ms, about 10 seconds. After that the log is returned without the
    // wanted text, and the caller's own check has to notice.
    for (int wait = 0; wait < 500 && text.find(wanted) == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        text = log();
    }
    return text;
}

std::string ServerProcess::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace servertest
