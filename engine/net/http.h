#pragma once
// HTTP requests and downloads. They run in the background on the engine's event loop (polled
// every frame while any is in flight, not at all otherwise); each one ends in exactly one
// callback on the main thread, with the answer or the transport error, unless it was cancelled
// first. On the virtual clock each poll waits up to a frame in real time for the network, so
// virtual time passes no faster than real time while a request is in flight.

#include "engine/anim/clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    int status = 0;    // the HTTP status; 0 when no answer came
    std::string body;  // empty for downloads
    std::string error; // why no answer came; empty when one did
    // The answer's headers, names in lower case; of a name sent twice, the last.
    std::map<std::string, std::string> headers;
    bool failed() const { return !error.empty(); }
    // The named header (name in lower case), or the empty text.
    std::string header(const std::string& name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

constexpr Millis HTTP_DEFAULT_TIMEOUT = 30000;

struct HttpRequest {
    std::string url; // http or https only
    // A POST sends these as an application/x-www-form-urlencoded body.
    bool post = false;
    FormFields form;
    // When set, the body of a 2xx answer replaces this file (written beside it, then renamed);
    // any other answer leaves the file as it was.
    std::filesystem::path downloadTo;
    Millis timeout = HTTP_DEFAULT_TIMEOUT; // for the whole exchange, in real time
    // Sent beside libcurl's own, as "Name: value" lines.
    std::vector<std::string> headers;
    // When set, a POST goes as multipart/form-data: the form's fields, then this file under
    // this name.
    std::string fileField;
    std::filesystem::path file;
};

class HttpHandle {
  public:
    HttpHandle() = default;
    // The callback will not run; a request already answered is unaffected.
    void cancel();
    bool isActive() const;

  private:
    friend HttpHandle httpRequest(HttpRequest, HttpCallback);
    explicit HttpHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

HttpHandle httpRequest(HttpRequest request, HttpCallback callback);
HttpHandle httpGet(const std::string& url, HttpCallback callback,
                   Millis timeout = HTTP_DEFAULT_TIMEOUT);
HttpHandle httpPostForm(const std::string& url, const FormFields& form, HttpCallback callback,
                        Millis timeout = HTTP_DEFAULT_TIMEOUT);
HttpHandle httpDownload(const std::string& url, const std::filesystem::path& file,
                        HttpCallback callback, Millis timeout = HTTP_DEFAULT_TIMEOUT);

int httpRequestsInFlight();
// Cancels every request in flight (none of their callbacks runs).
void cancelAllHttpRequests();

// name=value pairs joined by "&", each side percent-encoded.
std::string formEncode(const FormFields& form);

} // namespace engine
