/*
 * Gets a picture from the player through a chooser in another process. choosePhoto() tries the
 * desktop portal first and falls back to a chooser program when the portal is absent, refuses or
 * fails. The program writes the chosen path to a pipe, which a timer reads until the process ends;
 * finish() then reports the result. `running` and `portalOpen` tell which of the two is open, and
 * both must be clear before another may start.
 */
#include "engine/platform/photo_library.h"

#include "engine/anim/timer.h"
#include "engine/platform/console.h"
#include "engine/platform/portal_chooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace engine {

namespace {

const char* const CHOOSER = "zenity";
constexpr Millis POLL_PERIOD = 50;

using Done = std::function<void(std::optional<std::filesystem::path>)>;

struct Chooser {
    pid_t pid = 0;
    int output = -1;
    std::string chosen;
    Timer poll;
    Done done;
};

std::optional<Chooser> running;
bool portalOpen = false;

// Empty entries are passed over: "/usr/bin::/bin" tries /usr/bin and /bin, and the middle step has
// start and end both 9.
std::optional<std::filesystem::path> onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

void readOutput(Chooser& chooser) {
    std::array<char, 4096> buffer{};
    // The pipe does not block: read() gives 0 at its end and -1 when nothing is waiting, and both
    // stop the loop.
    ssize_t n = 0;
    while ((n = ::read(chooser.output, buffer.data(), buffer.size())) > 0)
        chooser.chosen.append(buffer.data(), static_cast<size_t>(n));
}

void finish(int status) {
    // Moved out first so that `running` is empty when `done` runs; `done` may then open another
    // chooser.
    Chooser chooser = std::move(*running);
    running.reset();
    chooser.poll.cancel();
    ::close(chooser.output);
    while (!chooser.chosen.empty() &&
           (chooser.chosen.back() == '\n' || chooser.chosen.back() == '\r'))
        chooser.chosen.pop_back();
    bool picked = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !chooser.chosen.empty();
    chooser.done(picked ? std::optional<std::filesystem::path>(chooser.chosen) : std::nullopt);
}

void poll() {
    if (!running) return;
    // Reading while the program runs keeps a full pipe from holding it up.
    readOutput(*running);
    int status = 0;
    pid_t ended = ::waitpid(running->pid, &status, WNOHANG);
    if (ended == 0) return;
    // A status of -1 does not count as a normal exit, so finish() reports no file.
    if (ended < 0) status = -1;
    // The program may have written its path between the first read and its exit.
    readOutput(*running);
    finish(status);
}

void runChooserProgram(const std::string& title, Done done) {
    auto program = onPath(CHOOSER);
    if (!program) return done(std::nullopt);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        consoleLine(std::string("photo chooser: no pipe: ") + std::strerror(errno));
        return done(std::nullopt);
    }
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // The title goes as one argument, never through a shell.
    std::vector<std::string> args = {CHOOSER, "--file-selection", "--title=" + title,
                                     "--file-filter=Pictures | *.jpg *.jpeg *.png *.JPG *.JPEG "
                                     "*.PNG"};
    std::vector<char*> argv;
    // These pointers lead into `args`, which must stay unchanged until the program is started.
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        consoleLine(std::string("photo chooser: cannot start: ") + std::strerror(failed));
        return done(std::nullopt);
    }
    running = Chooser{pid, pipeEnds[0], "", {}, std::move(done)};
    running->poll = performQuietly(POLL_PERIOD, poll, 0);
}

} // namespace

bool hasCamera() {
    return false;
}

bool hasPhotoLibrary() {
    return portal::hasFileChooser() || onPath(CHOOSER).has_value();
}

bool choosePhoto(const std::string& title, Done done) {
    if (running || portalOpen) return false;
    if (!portal::hasFileChooser()) {
        runChooserProgram(title, std::move(done));
        return true;
    }
    // `done` is copied, not moved, since it is still needed below if the portal refuses.
    auto answered = [title, done](const portal::Choice& choice) mutable {
        portalOpen = false;
        // A portal without a chooser of its own leaves the choice to the program, if any.
        if (choice.failed) return runChooserProgram(title, std::move(done));
        done(choice.file);
    };
    // The answer cannot come during this call, so `portalOpen` is not set after it was cleared.
    portalOpen = portal::choosePicture(title, answered);
    if (!portalOpen) runChooserProgram(title, std::move(done));
    return true;
}

} // namespace engine
