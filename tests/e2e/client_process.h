#pragma once
// A challenge client in its own process, with its own documents folder: commands go in on its
// standard input, one answer line comes back for each. It ends when the test closes its input.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class ClientProcess {
  public:
    ClientProcess(const std::filesystem::path& documents, const std::string& serverUrl,
                  unsigned seed) {
        std::filesystem::create_directories(documents);
        std::string args[] = {BRINDLE_CHALLENGE_CLIENT, documents.string(), BRINDLE_RESOURCE_DIR,
                              serverUrl, std::to_string(seed)};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(),
                        args[3].data(), args[4].data(), nullptr};
        std::string log = (documents / "client.log").string();
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            if (std::FILE* errors = std::fopen(log.c_str(), "a")) ::dup2(fileno(errors), 2);
            for (int fd : {in[0], in[1], out[0], out[1]})
                ::close(fd);
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = ::fdopen(in[1], "w");
        output_ = ::fdopen(out[0], "r");
    }
    ~ClientProcess() {
        if (input_) std::fclose(input_);
        if (output_) std::fclose(output_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // Sends one command and answers the answer line that comes back, or "" when the client is
    // gone. Other lines (reports of the client's touch helpers) are passed on to the log.
    std::string ask(const std::string& command) {
        if (!input_ || !output_) return "";
        std::fprintf(input_, "%s\n", command.c_str());
        std::fflush(input_);
        for (;;) {
            std::string line;
            int c;
            while ((c = std::fgetc(output_)) != EOF && c != '\n')
                line += static_cast<char>(c);
            if (line.rfind("ok", 0) == 0 || line.rfind("error", 0) == 0) return line;
            if (c == EOF) return "";
            std::fprintf(stderr, "client: %s\n", line.c_str());
        }
    }

  private:
    pid_t pid_ = -1;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
};
