/*
 * Starts a private D-Bus daemon and, if asked to, plays the desktop portal's file chooser on it.
 * startDaemon() launches the process and reads its address from a pipe; a service thread then
 * connects, exports the object and runs a GLib main loop. The loop hands each OpenFile call to
 * openFile(), which records the request, returns a handle and sends the prepared answer as a
 * signal. The test prepares answers and reads the record under the mutex. The destructor ends the
 * loop, then the daemon, then removes the folder.
 */
#include "support/fake_portal.h"

#include <gio/gio.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// GDBus checks incoming calls against this description. The Response signal is not in it, as it
// belongs to another interface and is sent from the request's own path.
const char* const INTERFACE_XML = R"(
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)";

// Nothing to start on demand: without the stand-in no portal is on this bus.
std::string busConfig(const std::filesystem::path& folder) {
    // With `unix:dir=` the daemon chooses the socket's name inside the folder, so the full address
    // is known only once it prints it. The policy must allow owning names and sending, or the
    // portal could neither claim its name nor be called.
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
           folder.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

struct FakePortal::Running {
    std::filesystem::path folder;
    pid_t daemon = 0;
    std::string address;
    std::thread service;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* connection = nullptr;

    // Guards the members after it, which the test and the service thread share. `connection` needs
    // no lock, as only the service thread touches it.
    mutable std::mutex mutex;
    // Until answer() is called, a request gets response 1 and no files.
    std::uint32_t response = 1;
    std::vector<std::string> uris;
    bool refuses = false;
    std::vector<Asked> asked;

    void startDaemon();
    void serve(bool withPortal, std::promise<void>& ready);
    void openFile(GDBusMethodInvocation* invocation, GVariant* parameters);
};

void FakePortal::Running::startDaemon() {
    char pattern[] = "/tmp/brindle-bus-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("no folder for the bus");
    folder = pattern;
    std::ofstream(folder / "bus.conf") << busConfig(folder);
    int ends[2];
    // Close-on-exec keeps both ends out of the daemon. The copy made below as its standard output
    // does not inherit the flag and stays open.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the bus");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // Its complaints about the limits of a test machine are no part of the test.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string config = "--config-file=" + (folder / "bus.conf").string();
    // With --nofork the spawned process is the daemon itself, so the stored pid is the right one
    // to signal and wait for. --print-address writes the address and a newline to standard output.
    std::vector<std::string> args = {"dbus-daemon", config, "--nofork", "--print-address"};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    // The list must end in a null pointer. The pointers lead into `args`, which must not change
    // until the spawn is done.
    argv.push_back(nullptr);
    int failed = posix_spawnp(&daemon, "dbus-daemon", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) throw std::runtime_error("dbus-daemon did not start");
    char c = 0;
    // Our copy of the write end is closed by now, so if the daemon dies before printing, read()
    // returns 0 instead of blocking and the address stays empty.
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        address += c;
    ::close(ends[0]);
    if (address.empty()) throw std::runtime_error("dbus-daemon gave no address");
}

void FakePortal::Running::openFile(GDBusMethodInvocation* invocation, GVariant* parameters) {
    const gchar *parent = nullptr, *title = nullptr;
    GVariant* options = nullptr;
    // `&s` borrows the strings from `parameters`, while `@a{sv}` gives a reference of our own that
    // has to be released.
    g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
    Asked asking;
    asking.title = title;
    // GLib writes a gboolean, which is an int, so the value passes through a local of that type.
    gboolean modal = FALSE;
    if (g_variant_lookup(options, "modal", "b", &modal)) asking.modal = modal;
    if (GVariant* filters =
            g_variant_lookup_value(options, "filters", G_VARIANT_TYPE("a(sa(us))"))) {
        GVariantIter each;
        g_variant_iter_init(&each, filters);
        const gchar* name = nullptr;
        GVariantIter* patterns = nullptr;
        while (g_variant_iter_next(&each, "(&sa(us))", &name, &patterns)) {
            guint32 kind = 0;
            const gchar* pattern = nullptr;
            // Only patterns of kind 1 are kept: a filter with (0, "*.png") and (1, "image/png")
            // adds just "image/png".
            while (g_variant_iter_next(patterns, "(u&s)", &kind, &pattern))
                if (kind == 1) asking.mimeTypes.push_back(pattern);
            // Each outer step allocates a new inner iterator, so it is freed once per filter.
            g_variant_iter_free(patterns);
        }
        g_variant_unref(filters);
    }
    // Used when the caller sends no handle_token; otherwise it points into `options`, which must
    // live until the handle is built.
    const gchar* token = "t";
    g_variant_lookup(options, "handle_token", "&s", &token);
    std::string sender = g_dbus_method_invocation_get_sender(invocation);
    // Builds the path the portal protocol prescribes, so a client can subscribe to it before
    // calling: sender ":1.7" with token "t3" gives ".../request/1_7/t3". The colon is dropped and
    // dots become underscores, since an object path may contain neither.
    std::string handle =
        "/org/freedesktop/portal/desktop/request/" + sender.substr(1) + "/" + token;
    std::replace(handle.begin(), handle.end(), '.', '_');

    // The answer is copied under the lock and sent after unlocking, so the test never waits for
    // the bus. The request is recorded even if it is then refused.
    std::unique_lock lock(mutex);
    asked.push_back(asking);
    bool refused = refuses;
    std::uint32_t code = response;
    std::vector<std::string> chosen = uris;
    lock.unlock();
    g_variant_unref(options);
    if (refused) {
        // An invocation must be answered exactly once, and either return call uses it up; hence
        // the early return. No signal follows a refusal.
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", "No file chooser here");
        return;
    }
    // The reply goes out before the signal on the same connection, so the client has the handle by
    // the time the response arrives.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE("a{sv}"));
    // Without files the "uris" key is left out, not sent as an empty list.
    if (!chosen.empty()) {
        std::vector<const gchar*> list;
        for (const auto& uri : chosen)
            list.push_back(uri.c_str());
        g_variant_builder_add(&results, "{sv}", "uris",
                              g_variant_new_strv(list.data(), static_cast<gssize>(list.size())));
    }
    // Addressed to the caller alone. Building the "(ua{sv})" value also ends and clears `results`,
    // so it needs no release.
    g_dbus_connection_emit_signal(connection, sender.c_str(), handle.c_str(),
                                  "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", code, &results), nullptr);
}

void FakePortal::Running::serve(bool withPortal, std::promise<void>& ready) {
    // GDBus delivers calls to the context that is thread-default at registration. Pushed before
    // that, this one makes openFile() run in this thread's loop.
    g_main_context_push_thread_default(context);
    // Opens a connection of its own to the private bus, where g_bus_get_sync() would give the
    // shared one. If it fails, the pointer is null and the steps that need it are skipped.
    connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = nullptr;
    if (connection && withPortal) {
        node = g_dbus_node_info_new_for_xml(INTERFACE_XML, nullptr);
        static const GDBusInterfaceVTable table = {
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
               GVariant* parameters, GDBusMethodInvocation* invocation,
               gpointer self) { static_cast<Running*>(self)->openFile(invocation, parameters); },
            nullptr,
            nullptr,
            {}};
        // Registered before the name is requested, so a client that sees the name can call the
        // object at once.
        g_dbus_connection_register_object(connection, "/org/freedesktop/portal/desktop",
                                          node->interfaces[0], &table, this, nullptr, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (owned) g_variant_unref(owned);
    }
    // Reached with or without a connection, or the constructor would wait for ever. `ready` lives
    // on the constructor's stack, so nothing after this line may use it.
    ready.set_value();
    g_main_loop_run(loop);
    if (connection) {
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    if (node) g_dbus_node_info_unref(node);
    g_main_context_pop_thread_default(context);
}

FakePortal::FakePortal(bool withPortal) : running_(std::make_unique<Running>()) {
    Running& r = *running_;
    // Must come before the thread starts, as serve() connects to the address found here.
    r.startDaemon();
    r.context = g_main_context_new();
    r.loop = g_main_loop_new(r.context, FALSE);
    std::promise<void> ready;
    auto started = ready.get_future();
    r.service = std::thread([&r, withPortal, &ready] { r.serve(withPortal, ready); });
    // Keeps `ready` alive while the thread needs it and lets no test begin before the portal has
    // tried to take its name.
    started.wait();
}

FakePortal::~FakePortal() {
    Running& r = *running_;
    // Quits from inside the loop. A direct g_main_loop_quit() that came before g_main_loop_run()
    // would be lost and the join would never end; a source attached to the context waits until the
    // loop runs.
    g_main_context_invoke(
        r.context,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        r.loop);
    // The service thread closes its connection before it ends, so the daemon is stopped only after
    // that. Loop and context are in use until here.
    r.service.join();
    g_main_loop_unref(r.loop);
    g_main_context_unref(r.context);
    ::kill(r.daemon, SIGTERM);
    ::waitpid(r.daemon, nullptr, 0);
    std::error_code ignored;
    // The daemon has been waited for and no longer uses the folder. The error code keeps a failed
    // removal from throwing out of the destructor.
    std::filesystem::remove_all(r.folder, ignored);
}

std::string FakePortal::address() const {
    // Needs no lock: the address is complete before the service thread starts and does not change
    // afterwards.
    return running_->address;
}

void FakePortal::answer(std::uint32_t response, std::vector<std::string> uris) {
    std::lock_guard lock(running_->mutex);
    running_->response = response;
    running_->uris = std::move(uris);
    // A new answer also lifts an earlier refuse(). It applies to later requests; one already past
    // its copy keeps the old values.
    running_->refuses = false;
}

void FakePortal::refuse() {
    std::lock_guard lock(running_->mutex);
    running_->refuses = true;
}

std::vector<FakePortal::Asked> FakePortal::asked() const {
    std::lock_guard lock(running_->mutex);
    return running_->asked;
}
