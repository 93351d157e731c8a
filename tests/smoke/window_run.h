#pragma once
// Runs the game in a real SDL window under a virtual X server, with its own documents and
// temporary folders inside `folder`, and hands back its exit status and what it wrote to stderr.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

struct WindowRun {
    int status = 0;
    std::string stderrText;
};

inline bool haveVirtualX() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// `size` is "WxH", or empty for no --window; `arguments` go to the game after the window and
// folder options. The virtual screen has the window's size unless `screen` says otherwise.
inline WindowRun runInWindow(const std::string& size, const std::string& arguments,
                             const std::filesystem::path& folder, std::string screen = "") {
    if (screen.empty()) screen = size;
    std::string window = size.empty() ? "" : " --window " + size;
    std::string command = "xvfb-run -a -s '-screen 0 " + screen + "x24' " +
                          std::string(BRINDLE_GAME_BINARY) + window + " " + arguments +
                          " --documents " + (folder / "d").string() + " --temporary " +
                          (folder / "t").string() + " --resources " + BRINDLE_RESOURCE_DIR + " 2>" +
                          (folder / "stderr.txt").string();
    WindowRun run;
    run.status = std::system(command.c_str());
    std::ifstream errors(folder / "stderr.txt");
    run.stderrText.assign(std::istreambuf_iterator<char>(errors), {});
    return run;
}

// As runInWindow, but the game is sent SIGTERM (as a desktop's logout sends it) `seconds` after it
// started; `status` is then the game's own exit status (128 + the signal when one killed it).
inline WindowRun terminateInWindow(const std::string& size, const std::string& arguments,
                                   const std::filesystem::path& folder, int seconds) {
    std::string game = std::string(BRINDLE_GAME_BINARY) + " --window " + size + " " + arguments +
                       " --documents " + (folder / "d").string() + " --temporary " +
                       (folder / "t").string() + " --resources " + BRINDLE_RESOURCE_DIR + " 2>" +
                       (folder / "stderr.txt").string();
    std::string script = game + " & game=\\$!; sleep " + std::to_string(seconds) +
                         "; kill -TERM \\$game; wait \\$game";
    std::string command = "xvfb-run -a -s '-screen 0 " + size + "x24' sh -c \"" + script + "\"";
    WindowRun run;
    int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(folder / "stderr.txt");
    run.stderrText.assign(std::istreambuf_iterator<char>(errors), {});
    return run;
}
