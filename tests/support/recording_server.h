#pragma once
// A stand-in game server on 127.0.0.1 for client tests: it records every request as the server
// would decode it and answers each endpoint with the reply a test scripted for it. (The HTTP
// library stays out of this header: its system headers clash with the game's constants.)

#include "protocol/form.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RecordedRequest {
    std::string method, endpoint; // endpoint: the path below the game's folder
    std::string contentType, authorization;
    std::string body;
    protocol::FormFields fields =
        {}; // decoded, in the order sent; empty when the body did not decode
    std::vector<std::string> fieldNames() const {
        std::vector<std::string> names;
        for (auto& [name, value] : fields)
            names.push_back(name);
        return names;
    }
    std::string field(const std::string& name) const {
        for (auto& [n, value] : fields)
            if (n == name) return value;
        return "<absent>";
    }
};

struct ScriptedReply {
    std::string body = "OK";
    int status = 200;
    std::multimap<std::string, std::string> headers = {};
};

class RecordingServer {
  public:
    using Script = std::function<ScriptedReply(const RecordedRequest&)>;

    RecordingServer();
    ~RecordingServer();

    std::string url() const; // the base URL, ending in "/"
    void reply(const std::string& endpoint, ScriptedReply reply);
    // The reply made for each request as it arrives (on the server's thread).
    void replyBy(const std::string& endpoint, Script script);
    std::vector<RecordedRequest> requests() const;
    void clear();

  private:
    struct Running;
    std::unique_ptr<Running> running_;
};
