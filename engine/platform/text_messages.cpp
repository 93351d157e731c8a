/*
 * Finds out whether an sms handler exists by running xdg-mime and reading its output through a
 * pipe, and opens the composer by passing an sms address to openURL. The query blocks the calling
 * thread until the child exits.
 */
#include "engine/platform/text_messages.h"

#include "engine/net/http.h"
#include "engine/platform/browser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

extern char** environ;

namespace engine {

namespace {

// The output of a short program run to its end, or nothing when it failed.
std::string outputOf(std::vector<std::string> args) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // The argument list must end with a null pointer; the other entries point into args, which
    // outlives the spawn.
    argv.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string output;
    if (failed == 0) {
        std::array<char, 512> buffer{};
        ssize_t n = 0;
        // The loop ends at end of file, which comes only because the parent closed its own write
        // end first.
        while ((n = ::read(ends[0], buffer.data(), buffer.size())) > 0)
            output.append(buffer.data(), static_cast<size_t>(n));
    }
    ::close(ends[0]);
    if (failed != 0) return {};
    // Waiting also reaps the child, so no zombie stays behind.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

} // namespace

bool canSendTextMessages() {
    std::string handler = outputOf({"xdg-mime", "query", "default", "x-scheme-handler/sms"});
    // A query that fails or prints only whitespace counts as no handler.
    return handler.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool openTextMessageComposer(const std::string& body) {
    // "sms:?body=..." as phones and phone links read it; no number: the player picks one.
    return openURL("sms:?" + formEncode({{"body", body}}));
}

} // namespace engine
