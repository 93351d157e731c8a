/*
 * Opens the desktop portal's file chooser over the session bus and passes its answer on.
 * choosePicture() makes a connection with its own main context, subscribes to the answer signal
 * and sends the call; a timer then turns that context through turnContext(), which is where
 * onOpened() and onResponse() run. finish() takes `pending` apart and calls back. One request
 * exists at a time, and the callbacks must look at `pending` first, as they may arrive after it
 * has ended.
 */
#include "engine/platform/portal_chooser.h"

#include "engine/anim/timer.h"
#include "engine/platform/console.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace engine::portal {

namespace {

const char* const PORTAL = "org.freedesktop.portal.Desktop";
const char* const PORTAL_PATH = "/org/freedesktop/portal/desktop";
const char* const FILE_CHOOSER = "org.freedesktop.portal.FileChooser";
// These calls block the calling thread, so a silent bus may hold it for this long each time.
constexpr int ASK_TIMEOUT_MS = 1000;
constexpr Millis POLL_PERIOD = 50;
// The chooser stays open as long as the player looks; the bus must not give up on it.
constexpr int CHOOSER_TIMEOUT_MS = G_MAXINT;

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Connection = std::unique_ptr<GDBusConnection, GObjectDeleter>;

struct ErrorText {
    GError* error = nullptr;
    ~ErrorText() {
        if (error) g_error_free(error);
    }
    std::string text() const { return error ? error->message : "unknown error"; }
};

// The session bus's address as GIO would find it, without its fallback of starting a bus.
std::optional<std::string> busAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::string(address);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::nullopt;
    std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code ignored;
    if (!std::filesystem::is_socket(socket, ignored)) return std::nullopt;
    // A D-Bus address reserves some characters, such as the comma, which a folder name may hold.
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

Connection connect() {
    auto address = busAddress();
    if (!address) return nullptr;
    ErrorText error;
    // A connection of its own, not GIO's shared one, so it can be closed when the work is done.
    // The message bus flag makes it register and get the unique name that requestPath() needs.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error.error);
    if (!connection) consoleLine("portal: no session bus: " + error.text());
    return Connection(connection);
}

// A call to the bus itself, answered within ASK_TIMEOUT_MS; null when it failed.
GVariant* askBus(GDBusConnection* bus, const char* method, GVariant* parameters,
                 const char* replyType) {
    return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", method, parameters,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE,
                                       ASK_TIMEOUT_MS, nullptr, nullptr);
}

// True when the portal runs already, or when the bus can start it on the first call to it.
bool portalOn(GDBusConnection* bus) {
    if (GVariant* owned = askBus(bus, "NameHasOwner", g_variant_new("(s)", PORTAL), "(b)")) {
        gboolean has = FALSE;
        g_variant_get(owned, "(b)", &has);
        g_variant_unref(owned);
        if (has) return true;
    }
    GVariant* names = askBus(bus, "ListActivatableNames", nullptr, "(as)");
    if (!names) return false;
    const gchar** list = nullptr;
    // The strings stay inside `names`; just the array is newly allocated, so one g_free is enough
    // and `names` must outlive the loop.
    g_variant_get(names, "(^a&s)", &list);
    bool activatable = false;
    for (const gchar** name = list; name && *name; ++name)
        activatable = activatable || g_strcmp0(*name, PORTAL) == 0;
    g_free(list);
    g_variant_unref(names);
    return activatable;
}

// The chooser open now (`pending`): its connection, its own main context (which the event loop
// turns) and the request whose answer it waits for.
struct Request {
    Connection bus;
    GMainContext* context = nullptr;
    guint subscription = 0;
    std::string handle;
    Timer poll;
    std::function<void(const Choice&)> done;
    // Order matters: the subscription needs the open connection, and the context goes last because
    // the connection's callbacks belong to it.
    ~Request() {
        if (subscription) g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
        // Closed in the background: this may run inside the connection's own callback.
        if (bus) g_dbus_connection_close(bus.get(), nullptr, nullptr, nullptr);
        bus.reset();
        if (context) g_main_context_unref(context);
    }
};

std::unique_ptr<Request> pending;
// Makes each request's token, and with it the path of its answer, different within this run.
unsigned requestCount = 0;

void finish(Choice choice) {
    // `pending` is emptied and the connection released before `done` runs, so `done` may ask for
    // another picture. `done` is moved out first, as the request that holds it is destroyed.
    auto ended = std::move(pending);
    ended->poll.cancel();
    auto done = std::move(ended->done);
    ended.reset();
    done(choice);
}

std::optional<std::filesystem::path> firstFile(GVariant* results) {
    const gchar** uris = nullptr;
    if (!g_variant_lookup(results, "uris", "^a&s", &uris)) return std::nullopt;
    std::optional<std::filesystem::path> file;
    if (uris && uris[0]) {
        // Undoes the escapes, so "a%20b.jpg" becomes "a b.jpg". An address that is not a local
        // file gives null and ends like a cancel.
        if (gchar* name = g_filename_from_uri(uris[0], nullptr, nullptr)) {
            file = name;
            g_free(name);
        } else {
            consoleLine(std::string("portal: not a local file: ") + uris[0]);
        }
    }
    g_free(uris);
    return file;
}

void onResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*,
                GVariant* parameters, gpointer) {
    if (!pending || pending->handle != path) return;
    guint32 response = 2;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    // 0 is a choice, 1 a cancel; anything else the portal could not finish.
    Choice choice;
    if (response == 0) choice.file = firstFile(results);
    // With 2, for instance, `file` stays empty and `failed` is set, which sends choosePhoto() on
    // to the chooser program.
    choice.failed = response > 1;
    g_variant_unref(results);
    finish(choice);
}

void listenAt(const std::string& handle) {
    // The old path is dropped first, so one subscription is held and the destructor has one to
    // end.
    if (pending->subscription)
        g_dbus_connection_signal_unsubscribe(pending->bus.get(), pending->subscription);
    pending->handle = handle;
    pending->subscription = g_dbus_connection_signal_subscribe(
        pending->bus.get(), PORTAL, "org.freedesktop.portal.Request", "Response", handle.c_str(),
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, nullptr, nullptr);
}

// This reply says that the chooser was opened and where the answer will come; the choice itself
// arrives in onResponse().
void onOpened(GObject* source, GAsyncResult* result, gpointer) {
    ErrorText error;
    GVariant* reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error.error);
    if (!pending) {
        if (reply) g_variant_unref(reply);
        return;
    }
    if (!reply) {
        consoleLine("portal: the file chooser did not open: " + error.text());
        return finish({std::nullopt, true});
    }
    // Points into `reply`, which is therefore released last.
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    // Portals older than the request tokens choose their own path for the answer.
    if (pending->handle != handle) listenAt(handle);
    g_variant_unref(reply);
}

// The path the portal answers at: the caller's unique name without ':' and with '_' for '.',
// then the token.
std::string requestPath(GDBusConnection* bus, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(bus);
    // The name ":1.42" with the token "brindle1" gives a path that ends in
    // "/request/1_42/brindle1".
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    std::replace(sender.begin(), sender.end(), '.', '_');
    return std::string(PORTAL_PATH) + "/request/" + sender + "/" + token;
}

GVariant* pictureOptions(const std::string& token) {
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    for (const char* type : {"image/jpeg", "image/png"})
        g_variant_builder_add(&patterns, "(us)", 1u, type); // 1: a MIME type
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    // Adding `patterns` also ends it, so it needs no end call of its own.
    g_variant_builder_add(&filters, "(sa(us))", "Pictures", &patterns);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
    // The result is a floating value, which the g_variant_new call in choosePicture() takes over.
    return g_variant_builder_end(&options);
}

void turnContext() {
    if (!pending) return;
    GMainContext* context = pending->context;
    // A callback in the loop may end the request and release its context; this reference keeps the
    // context alive until the loop is left.
    g_main_context_ref(context);
    while (g_main_context_iteration(context, FALSE)) {
    }
    g_main_context_unref(context);
}

} // namespace

bool hasFileChooser() {
    Connection bus = connect();
    if (!bus) return false;
    bool on = portalOn(bus.get());
    g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    return on;
}

bool choosePicture(const std::string& title, std::function<void(const Choice&)> done) {
    // A false result means that `done` will not be called, here and when there is no bus.
    if (pending) return false;
    Connection bus = connect();
    if (!bus) return false;
    pending = std::make_unique<Request>();
    pending->bus = std::move(bus);
    pending->done = std::move(done);
    pending->context = g_main_context_new();
    std::string token = "brindle" + std::to_string(++requestCount);
    // Signals and replies are delivered in the context that is the thread's default when asked.
    g_main_context_push_thread_default(pending->context);
    // Listening starts before the call is sent, so a quick answer is not missed.
    listenAt(requestPath(pending->bus.get(), token));
    g_dbus_connection_call(pending->bus.get(), PORTAL, PORTAL_PATH, FILE_CHOOSER, "OpenFile",
                           g_variant_new("(ss@a{sv})", "", title.c_str(), pictureOptions(token)),
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, CHOOSER_TIMEOUT_MS,
                           nullptr, onOpened, nullptr);
    g_main_context_pop_thread_default(pending->context);
    pending->poll = performQuietly(POLL_PERIOD, turnContext, 0);
    return true;
}

} // namespace engine::portal
