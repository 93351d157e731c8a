/*
 * Asks the Graph API which user a token belongs to and compares the id in the reply with the
 * claimed one. tokenBelongsTo makes one blocking request, collect gathers the reply into a local
 * string, and the reply counts only once status and JSON have been checked. A failure at any step
 * gives false.
 */
#include "server/identity/facebook.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace server {

namespace {

constexpr long CONNECT_TIMEOUT_MS = 2000;
constexpr long TOTAL_TIMEOUT_MS = 5000;
constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;

// Called by curl for each piece of the body. Returning fewer bytes than were offered makes
// curl_easy_perform fail, so an oversized reply ends as false.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto& answer = *static_cast<std::string*>(target);
    size_t bytes = size * count;
    if (answer.size() + bytes > MAX_ANSWER_BYTES) return 0; // aborts the transfer
    answer.append(data, bytes);
    return bytes;
}

} // namespace

bool FacebookIdentity::tokenBelongsTo(const std::string& token,
                                      const std::string& facebookId) const {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    // Escaped so that a character such as & or # in the token cannot change the query.
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(curl.get(), token.data(), static_cast<int>(token.size())), curl_free);
    if (!escaped) return false;
    std::string url = graphUrl_ + "/me?fields=id&access_token=" + escaped.get();
    std::string answer;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, TOTAL_TIMEOUT_MS);
    // A redirect is not followed, so its 3xx status fails the check for 200 below.
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    if (curl_easy_perform(curl.get()) != CURLE_OK) return false;
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) return false;
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object.
    auto parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object()) return false;
    auto id = parsed.find("id");
    return id != parsed.end() && id->is_string() && id->get<std::string>() == facebookId;
}

} // namespace server
