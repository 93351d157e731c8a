#pragma once
// A connection to the server on which a test writes the request bytes itself, a piece at a time,
// from any loopback address (so that one test can be several clients).

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace servertest {

class RawConnection {
  public:
    explicit RawConnection(int port, const char* from = "127.0.0.1")
        : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                     ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection() { ::close(socket_); }

    bool send(const std::string& text) {
        return connected_ && ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) ==
                                 static_cast<ssize_t>(text.size());
    }
    // The client's end of the request: its side of the connection is shut, and reading goes on.
    void endSending() { ::shutdown(socket_, SHUT_WR); }
    // What arrives until `end` has arrived, the connection closes or `wait` passes in silence.
    std::string readThrough(const std::string& end,
                            std::chrono::milliseconds wait = std::chrono::seconds(60)) {
        timeval timeout{static_cast<time_t>(wait.count() / 1000),
                        static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string received;
        char buffer[4096];
        while (end.empty() || received.find(end) == std::string::npos) {
            ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                closedByServer_ = true;
                break;
            }
            if (got < 0) break;
            received.append(buffer, static_cast<size_t>(got));
        }
        return received;
    }
    // Everything until the server closes the connection (or `wait` passes in silence).
    std::string readAll(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        return readThrough("", wait);
    }
    // Without waiting: whether the server has closed its side (anything unread is dropped).
    bool closed() {
        char buffer[4096];
        for (;;) {
            ssize_t got = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) continue;
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) closedByServer_ = true;
            return closedByServer_;
        }
    }
    bool closedByServer() const { return closedByServer_; }

  private:
    int socket_;
    bool connected_ = false;
    bool closedByServer_ = false;
};

} // namespace servertest
