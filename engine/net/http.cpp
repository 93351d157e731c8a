/*
 * Runs HTTP requests on one libcurl multi handle driven by a timer on the engine's loop. Starting
 * a request builds a transfer, stores it under a number and makes sure the timer runs; libcurl
 * then feeds the body and headers into that transfer while poll() drives it. Poll collects the
 * finished transfers, takes each out of the map, turns it into a response and runs its callback.
 * Requests that could not be set up go the same way, so their callbacks also come from poll. The
 * free functions and handles share a single client, built by the first request.
 */
#include "engine/net/http.h"

#include "engine/anim/timer.h"
#include "engine/net/curl_library.h"
#include "engine/platform/guard.h"
#include "engine/runtime.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

namespace engine {
namespace {

// An answer waits no longer than a frame; the timer runs only while requests are in flight.
constexpr Millis POLL_MS = 16;
// An answer held in memory larger than this is refused rather than exhausting memory.
constexpr std::size_t MAX_BODY = 16u << 20;

// Everything one request owns. libcurl holds raw pointers to this object and its error buffer, so
// it must stay at one address until its easy handle is cleaned up; that is why the map holds it by
// unique_ptr.
struct Transfer {
    CURL* easy = nullptr;
    HttpCallback callback;
    std::string body;
    std::map<std::string, std::string> headers;
    curl_slist* sentHeaders = nullptr;
    curl_mime* parts = nullptr;
    bool tooLarge = false;
    std::filesystem::path downloadTo, partFile;
    std::FILE* file = nullptr;
    std::string setupError; // a request that could not start is answered on the next poll
    char error[CURL_ERROR_SIZE] = {};
};

// Returning fewer bytes than were offered makes libcurl end the transfer with a write error, which
// is how both a failed fwrite and an oversized body stop it. The limit covers bodies in memory
// only: 16u << 20 is 16,777,216 bytes, and a body of exactly that size still passes.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (t.file) return std::fwrite(data, 1, bytes, t.file);
    if (t.body.size() + bytes > MAX_BODY) {
        t.tooLarge = true;
        return 0;
    }
    t.body.append(data, bytes);
    return bytes;
}

// One header line of the answer; a status line starts the headers of the next answer (after a
// redirect) afresh.
std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        t.headers.clear();
        return bytes;
    }
    // Lines with no colon, such as the blank one that ends the headers, are accepted and skipped.
    // Only the first colon splits, so "Date: Mon 10:30\r\n" is stored as "date" with the value
    // "Mon 10:30".
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    std::string name(line.substr(0, colon));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ' ||
                              value.back() == '\t'))
        value.remove_suffix(1);
    t.headers[name] = std::string(value);
    return bytes;
}

class HttpClient {
  public:
    static HttpClient& instance() {
        static HttpClient client;
        made() = true;
        return client;
    }
    // Whether any request was ever made: asking about requests must not open libcurl.
    static bool& made() {
        // Set by instance(), and read by the handle and counting functions before they touch the
        // client.
        static bool flag = false;
        return flag;
    }

    std::uint64_t start(HttpRequest request, HttpCallback callback) {
        // Numbers start at 1, which leaves 0 for a handle that was never given a request.
        std::uint64_t id = nextId_++;
        auto t = std::make_unique<Transfer>();
        t->callback = std::move(callback);
        // A failed setup is cleaned up at once but still stored, so the caller has its handle
        // before the callback can run.
        t->setupError = prepare(*t, request, id);
        if (!t->setupError.empty()) release(*t);
        transfers_[id] = std::move(t);
        if (!poller_.isActive())
            poller_ = performQuietly(
                POLL_MS, [this] { poll(); }, 0);
        return id;
    }

    void cancel(std::uint64_t id) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        // Released before it is erased, because Transfer has no destructor that would free the
        // libcurl handles or delete the partial file.
        release(*it->second);
        transfers_.erase(it);
        if (transfers_.empty()) poller_.cancel();
    }

    void cancelAll() {
        for (auto& [id, t] : transfers_)
            release(*t);
        transfers_.clear();
        poller_.cancel();
    }

    bool isActive(std::uint64_t id) const { return transfers_.count(id) != 0; }
    int inFlight() const { return static_cast<int>(transfers_.size()); }

  private:
    // Opening the library here also constructs its static table before this client is complete, so
    // the table is destroyed after the client and the destructor can still call through it.
    HttpClient() : curl_(curlLibrary(unavailable_)) {
        if (curl_) multi_ = curl_->multi_init();
    }
    ~HttpClient() {
        // The easy handles must leave the multi handle before that is cleaned up, and the global
        // cleanup comes last.
        cancelAll();
        if (!curl_) return;
        curl_->multi_cleanup(multi_);
        curl_->global_cleanup();
    }

    // Sets the transfer up and adds it to the multi handle; returns why it cannot start.
    std::string prepare(Transfer& t, const HttpRequest& request, std::uint64_t id) {
        // On any failure below, what was already made stays recorded in the transfer, and start()
        // has release() undo it.
        if (!request.downloadTo.empty()) {
            t.downloadTo = request.downloadTo;
            // mkstemp replaces the six X characters in place, so afterwards the pattern holds the
            // real file name. Being in the target's own directory lets the final rename replace
            // the target in one step.
            std::string pattern = request.downloadTo.string() + ".XXXXXX";
            int fd = ::mkstemp(pattern.data());
            if (fd < 0) return "cannot write " + request.downloadTo.string();
            t.partFile = pattern;
            t.file = ::fdopen(fd, "wb");
            // Until fdopen succeeds the descriptor has no other owner, so it is closed by hand;
            // release() then deletes the file through partFile.
            if (!t.file) {
                ::close(fd);
                return "cannot write " + request.downloadTo.string();
            }
        }
        if (!curl_) return unavailable_;
        if (!multi_) return "cannot start a request";
        t.easy = curl_->easy_init();
        if (!t.easy) return "cannot start a request";
        CURL* e = t.easy;
        curl_->easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed, so their targets are held to the same two protocols.
        curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout));
        curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
        curl_->easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_->easy_setopt(e, CURLOPT_HEADERFUNCTION, readHeader);
        curl_->easy_setopt(e, CURLOPT_HEADERDATA, &t);
        for (const std::string& header : request.headers) {
            // A failed append returns null and leaves the old list intact; keeping the result
            // apart until it is checked lets release() free the earlier entries.
            curl_slist* list = curl_->slist_append(t.sentHeaders, header.c_str());
            if (!list) return "cannot start a request";
            t.sentHeaders = list;
        }
        if (t.sentHeaders) curl_->easy_setopt(e, CURLOPT_HTTPHEADER, t.sentHeaders);
        curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        // The number travels with the easy handle so that poll() can find the transfer when
        // libcurl reports the handle done.
        curl_->easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
        if (request.post && !request.fileField.empty()) {
            t.parts = curl_->mime_init(e);
            if (!t.parts) return "cannot start a request";
            for (const auto& [name, value] : request.form) {
                curl_mimepart* part = curl_->mime_addpart(t.parts);
                curl_->mime_name(part, name.c_str());
                curl_->mime_data(part, value.data(), value.size());
            }
            curl_mimepart* part = curl_->mime_addpart(t.parts);
            curl_->mime_name(part, request.fileField.c_str());
            if (curl_->mime_filedata(part, request.file.c_str()) != CURLE_OK)
                return "cannot read " + request.file.string();
            curl_->easy_setopt(e, CURLOPT_MIMEPOST, t.parts);
        } else if (request.post) {
            std::string body = formEncode(request.form);
            // The size must be set before COPYPOSTFIELDS, which uses it to decide how much to
            // copy. The copy is needed because the body is gone when this block ends, before the
            // transfer runs.
            curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl_->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        if (curl_->multi_add_handle(multi_, e) != CURLM_OK) return "cannot start a request";
        return {};
    }

    // Safe to call twice, since each field is cleared once freed. The easy handle goes first
    // because it still refers to the header list and the multipart data. A partial file is deleted
    // unless finish() has renamed it and cleared its name.
    void release(Transfer& t) {
        if (t.easy) {
            curl_->multi_remove_handle(multi_, t.easy);
            curl_->easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.sentHeaders) {
            curl_->slist_free_all(t.sentHeaders);
            t.sentHeaders = nullptr;
        }
        if (t.parts) {
            curl_->mime_free(t.parts);
            t.parts = nullptr;
        }
        if (t.file) {
            std::fclose(t.file);
            t.file = nullptr;
        }
        if (!t.partFile.empty()) {
            std::error_code ignored;
            std::filesystem::remove(t.partFile, ignored);
            t.partFile.clear();
        }
    }

    HttpResponse finish(Transfer& t, CURLcode code) {
        HttpResponse response;
        // The status is read from the easy handle, so this must come before release().
        if (code == CURLE_OK) {
            long status = 0;
            curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(t.body);
            response.headers = std::move(t.headers);
        } else {
            // The size check comes first because libcurl would report the refused body only as a
            // write error. Next comes its detailed message, then the general text for the code.
            response.error = t.tooLarge   ? "the answer is too large"
                             : t.error[0] ? t.error
                                          : curl_->easy_strerror(code);
        }
        if (t.file) {
            // The data is forced to disk before the rename, so the target name never comes to
            // stand for contents not yet written.
            bool written = std::fflush(t.file) == 0 && ::fsync(::fileno(t.file)) == 0;
            std::fclose(t.file);
            t.file = nullptr;
            // With a 404, or with status 0 after a transport error, the partial name stays set and
            // release() deletes the file, leaving the target untouched. A failed write or rename
            // ends the same way, but the response then carries both the 2xx status and an error.
            if (response.status >= 200 && response.status < 300) {
                std::error_code ec;
                if (written) std::filesystem::rename(t.partFile, t.downloadTo, ec);
                if (!written || ec)
                    response.error = "cannot write " + t.downloadTo.string();
                else
                    t.partFile.clear();
            }
        }
        release(t);
        return response;
    }

    void poll() {
        // Results are gathered before any callback runs, since callbacks can change the map and
        // cleaning up an easy handle invalidates its message.
        std::vector<std::pair<std::uint64_t, CURLcode>> done;
        if (multi_) {
            // On the virtual clock nothing else paces the loop: each poll waits up to its period
            // in real time for the network, so virtual time runs no faster than answers can come.
            if (isVirtualClock()) curl_->multi_poll(multi_, nullptr, 0, int(POLL_MS), nullptr);
            int running = 0;
            curl_->multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                void* id = nullptr;
                curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &id);
                done.emplace_back(reinterpret_cast<std::uint64_t>(id), msg->data.result);
            }
        }
        // The code here is only a filler: for these transfers the answer is built from setupError,
        // and finish() is not called.
        for (auto& [id, t] : transfers_)
            if (!t->setupError.empty()) done.emplace_back(id, CURLE_FAILED_INIT);
        // A callback may cancel or start requests, so each is looked up again before it runs.
        for (auto [id, code] : done) {
            auto it = transfers_.find(id);
            if (it == transfers_.end()) continue;
            // Taken out of the map before the callback, so inside it the request already counts as
            // inactive and cancelling its own handle does nothing.
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            HttpResponse response;
            if (t->setupError.empty())
                response = finish(*t, code);
            else
                response.error = t->setupError;
            guarded("http answer", [&] { t->callback(response); });
            runtime().invalidate(); // an answer is what the screen shows next
        }
        // Checked after the callbacks, so a request started by one of them keeps the timer going.
        if (transfers_.empty()) poller_.cancel();
    }

    // Must be declared before curl_: members are built in this order, and the call that
    // initialises curl_ writes into this string.
    std::string unavailable_; // why there is no libcurl, when there is none
    const CurlLibrary* curl_;
    CURLM* multi_ = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    Timer poller_;
    std::uint64_t nextId_ = 1;
};

} // namespace

std::string HttpResponse::header(const std::string& name) const {
    // The match is exact, and readHeader stores names in lower case, so a name with capitals finds
    // nothing.
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

void HttpHandle::cancel() {
    // A default handle, or one used before any request, stops here without building the client.
    if (id_ && HttpClient::made()) HttpClient::instance().cancel(id_);
}
bool HttpHandle::isActive() const {
    return id_ && HttpClient::made() && HttpClient::instance().isActive(id_);
}

HttpHandle httpRequest(HttpRequest request, HttpCallback callback) {
    return HttpHandle(HttpClient::instance().start(std::move(request), std::move(callback)));
}

HttpHandle httpGet(const std::string& url, HttpCallback callback, Millis timeout) {
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    return httpRequest(std::move(request), std::move(callback));
}

HttpHandle httpPostForm(const std::string& url, const FormFields& form, HttpCallback callback,
                        Millis timeout) {
    HttpRequest request;
    request.url = url;
    // With no fileField set, this takes the urlencoded branch in prepare().
    request.post = true;
    request.form = form;
    request.timeout = timeout;
    return httpRequest(std::move(request), std::move(callback));
}

HttpHandle httpDownload(const std::string& url, const std::filesystem::path& file,
                        HttpCallback callback, Millis timeout) {
    HttpRequest request;
    request.url = url;
    // A non-empty path sends the body to disk, so the response's own body stays empty.
    request.downloadTo = file;
    request.timeout = timeout;
    return httpRequest(std::move(request), std::move(callback));
}

int httpRequestsInFlight() {
    return HttpClient::made() ? HttpClient::instance().inFlight() : 0;
}
void cancelAllHttpRequests() {
    if (HttpClient::made()) HttpClient::instance().cancelAll();
}

// The pairs ("a b", "c&d") and ("x", "1") become "a%20b=c%26d&x=1". Order and repeated names are
// kept.
std::string formEncode(const FormFields& form) {
    std::string error;
    const CurlLibrary* curl = curlLibrary(error);
    // Without libcurl there is no request to send this body with either.
    if (!curl) return {};
    std::string body;
    auto escape = [&](const std::string& text) {
        char* escaped = curl->easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        // A null result adds nothing to the body, and curl_free accepts null.
        if (escaped) body += escaped;
        curl->free(escaped);
    };
    for (const auto& [name, value] : form) {
        // The "=" is added even for an empty name, so the body is non-empty after the first pair
        // and this test separates the pairs correctly.
        if (!body.empty()) body += '&';
        escape(name);
        body += '=';
        escape(value);
    }
    return body;
}

} // namespace engine
