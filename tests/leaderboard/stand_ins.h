#pragma once
// Two small HTTP servers on 127.0.0.1 beside the real game server: a recorder that passes the
// game's requests on to it and keeps every form, and a stand-in for the Graph API. They live in
// a file of their own, away from the game's headers, whose names clash with the system's
// resolver headers that the HTTP library brings in.

#include "protocol/form.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace lbtest {

// One request the game sent: its path and its decoded form, in order.
struct Sent {
    std::string path;
    protocol::FormFields fields;
    bool has(const std::string& name) const;
    std::string at(const std::string& name) const; // "<absent>" when it was not sent
};

// Passes every POST on to the server on `serverPort` and keeps what went through.
class Recorder {
  public:
    explicit Recorder(int serverPort);
    ~Recorder();
    std::string url() const;
    std::vector<Sent> sent() const;
    // Answers are passed back this much later from now on.
    void delayAnswers(std::chrono::milliseconds delay);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "me" for the server's token checks (a token "good-X" belongs to X), and "X/picture" for the
// game: one of the card backs, chosen by the id, so neighbouring rows differ.
class Graph {
  public:
    Graph();
    ~Graph();
    std::string url() const;
    // Path and size of every picture asked for.
    std::vector<std::string> pictures() const;
    // Pictures are answered this much later from now on.
    void delayPictures(std::chrono::milliseconds delay);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lbtest
