#pragma once
// A test's stand-in server: a Python script in its own process on 127.0.0.1, started by the test.
// The script listens on a port of its own choosing and prints it as its first line; it ends when
// its standard input closes, which happens when the test lets go of it, or dies.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

class PythonServer {
  public:
    explicit PythonServer(const char* script, std::vector<std::string> args = {}) {
        std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>("-c"),
                                   const_cast<char*>(script)};
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int out[2], in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(in[0], STDIN_FILENO);
            for (int fd : {out[0], out[1], in[0], in[1]})
                ::close(fd);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        lifeline_ = in[1];
        if (std::FILE* portLine = ::fdopen(out[0], "r")) {
            if (std::fscanf(portLine, "%d", &port_) != 1) port_ = 0;
            std::fclose(portLine);
        }
    }
    ~PythonServer() {
        if (lifeline_ >= 0) ::close(lifeline_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    PythonServer(const PythonServer&) = delete;
    PythonServer& operator=(const PythonServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    pid_t pid_ = -1;
    int lifeline_ = -1;
    int port_ = 0;
};
