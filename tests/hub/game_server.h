#pragma once
// A real brindle-server on 127.0.0.1 at a port of its own choosing, with a temporary database and
// the promotion file the test gives; it is stopped with the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class GameServer {
  public:
    GameServer(const std::filesystem::path& folder, const std::string& promotedGames,
               std::vector<std::string> extraArgs = {}) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "promo.json") << promotedGames;
        log_ = folder / "server.log";
        std::vector<std::string> args = {BRINDLE_SERVER_BINARY,
                                         "--bind",
                                         "127.0.0.1",
                                         "--port",
                                         "0",
                                         "--db",
                                         (folder / "server.db").string(),
                                         "--promo-file",
                                         (folder / "promo.json").string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string logName = log_.string();
        pid_ = ::fork();
        if (pid_ == 0) {
            if (std::freopen(logName.c_str(), "w", stderr)) ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        const std::string listening = "listening on 127.0.0.1:";
        for (int wait = 0; wait < 1500 && port_ == 0; ++wait) {
            std::ifstream in(log_);
            std::stringstream text;
            text << in.rdbuf();
            if (auto at = text.str().find(listening); at != std::string::npos)
                port_ = std::atoi(text.str().c_str() + at + listening.size());
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_NE(port_, 0) << "brindle-server did not start";
    }
    ~GameServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The server writes a request's log line only after its answer has gone out, so a client that
    // has its answer may look before the line is there: wait a while for the line to appear.
    std::string logOnceItHas(const std::string& wanted) const {
        std::string text;
        for (int wait = 0; wait < 500; ++wait) {
            std::ifstream in(log_);
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
            if (text.find(wanted) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return text;
    }

  private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};
