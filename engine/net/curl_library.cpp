/*
 * Loads libcurl at run time and fills a table of its function pointers, so that callers reach it
 * through the table and not through linked symbols. The first call does the loading, symbol lookup
 * and global initialisation; later calls return the same table or the same failure text.
 */
#include "engine/net/curl_library.h"

#include <dlfcn.h>

namespace engine {
namespace {

struct Opened {
    CurlLibrary calls{};
    std::string error;
    bool ok = false;
};

// Takes the pointer type from the table's field, which the header declares with decltype of the
// real function, so each looked-up address gets the matching signature.
template <typename Call> bool find(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

Opened open() {
    Opened opened;
    // RTLD_NOW resolves the library's own symbols here, so an unresolvable one fails the open and
    // not a later request. RTLD_LOCAL keeps its symbols out of other libraries' lookups.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        opened.error = std::string("cannot open libcurl: ") + (why ? why : "not found");
        return opened;
    }
    CurlLibrary& c = opened.calls;
    // The chain stops at the first missing name and leaves the later fields null, which is why the
    // table is handed out only when every lookup succeeded.
    bool all = find(library, "curl_global_init", c.global_init) &&
               find(library, "curl_global_cleanup", c.global_cleanup) &&
               find(library, "curl_multi_init", c.multi_init) &&
               find(library, "curl_multi_cleanup", c.multi_cleanup) &&
               find(library, "curl_multi_add_handle", c.multi_add_handle) &&
               find(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
               find(library, "curl_multi_perform", c.multi_perform) &&
               find(library, "curl_multi_poll", c.multi_poll) &&
               find(library, "curl_multi_info_read", c.multi_info_read) &&
               find(library, "curl_easy_init", c.easy_init) &&
               find(library, "curl_easy_cleanup", c.easy_cleanup) &&
               find(library, "curl_easy_setopt", c.easy_setopt) &&
               find(library, "curl_easy_getinfo", c.easy_getinfo) &&
               find(library, "curl_easy_strerror", c.easy_strerror) &&
               find(library, "curl_easy_escape", c.easy_escape) &&
               find(library, "curl_free", c.free) &&
               find(library, "curl_slist_append", c.slist_append) &&
               find(library, "curl_slist_free_all", c.slist_free_all) &&
               find(library, "curl_mime_init", c.mime_init) &&
               find(library, "curl_mime_addpart", c.mime_addpart) &&
               find(library, "curl_mime_name", c.mime_name) &&
               find(library, "curl_mime_data", c.mime_data) &&
               find(library, "curl_mime_filedata", c.mime_filedata) &&
               find(library, "curl_mime_free", c.mime_free);
    if (!all) {
        opened.error = "libcurl lacks a call the game needs (too old a version?)";
        return opened;
    }
    // Kept open for the rest of the run: its handles may live until exit.
    opened.ok = c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!opened.ok) opened.error = "libcurl cannot start";
    return opened;
}

} // namespace

const CurlLibrary* curlLibrary(std::string& error) {
    // A function-local static runs open() once, even with concurrent first calls. A failure is
    // kept too, so it is not retried in this run.
    static const Opened opened = open();
    error = opened.error;
    return opened.ok ? &opened.calls : nullptr;
}

} // namespace engine
