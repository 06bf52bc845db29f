/*
 * Asks the freedesktop desktop portal for an open or save dialog over a private bus connection,
 * all on a GlibThread of its own. Choose posts the request to that thread, where State connects on
 * first use and subscribes to the Response signal at the request path it predicts. It then calls
 * OpenFile or SaveFile. OnCalled follows the path the portal actually returns, and OnResponse
 * turns the answer into a result that Finish hands to `done` exactly once. The destructor ends
 * pending requests as cancelled and closes the connection before stopping the thread.
 */
#include "platform/desktop/portal_file_chooser.h"

#include <gio/gio.h>

#include <map>

#include "platform/desktop/bus_connection.h"
#include "platform/desktop/glib_thread.h"

namespace pellora {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kRequestPathPrefix = "/org/freedesktop/portal/desktop/request/";
// The call itself only opens the request; the dialog's answer comes by signal, unbounded.
constexpr int kCallTimeoutMs = 10000;
// Response codes of org.freedesktop.portal.Request.
constexpr guint32 kResponseSuccess = 0;
constexpr guint32 kResponseCancelled = 1;
// The filter entry's kind: 0 is a glob pattern (1 would be a MIME type).
constexpr guint32 kGlobPattern = 0;

// Where the portal will put the request's object: the sender's unique name without ':' and with
// '.' made '_', then the token we chose.
std::string RequestPath(const char* unique_name, const std::string& token) {
    // Example: unique name ":1.42" with token "pellora3" gives
    // /org/freedesktop/portal/desktop/request/1_42/pellora3.
    std::string sender = unique_name != nullptr ? unique_name : "";
    if (!sender.empty() && sender[0] == ':') {
        sender.erase(0, 1);
    }
    for (char& c : sender) {
        if (c == '.') {
            c = '_';
        }
    }
    return kRequestPathPrefix + sender + "/" + token;
}

GVariant* Options(const FileChooserRequest& request, const std::string& token) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    // For filter name "Profiles" and pattern "*.xml" this is ("Profiles", [(0, "*.xml")]).
    GVariant* filter = g_variant_new_parsed("(%s, [(%u, %s)])", request.filter_name.c_str(),
                                            kGlobPattern, request.pattern.c_str());
    // Sunk to a full reference because it is used twice, in the filters array and as
    // current_filter. Each use takes its own reference, and the unref below drops ours.
    g_variant_ref_sink(filter);
    g_variant_builder_add(&options, "{sv}", "filters",
                          g_variant_new_array(G_VARIANT_TYPE("(sa(us))"), &filter, 1));
    g_variant_builder_add(&options, "{sv}", "current_filter", filter);
    g_variant_unref(filter);
    // Only a save dialog gets a proposed file name.
    if (request.mode == FileChooserMode::kSave && !request.suggested_name.empty()) {
        g_variant_builder_add(&options, "{sv}", "current_name",
                              g_variant_new_string(request.suggested_name.c_str()));
    }
    // Returns a floating value, consumed by the "@a{sv}" of the call's parameters.
    return g_variant_builder_end(&options);
}

}  // namespace

// Used only on the GlibThread: Choose, Stop and the reply and signal callbacks all run there, so
// it needs no lock.
struct PortalFileChooser::State {
    struct Pending {
        FileChooserDone done;
        guint subscription = 0;
    };

    std::string bus_address;
    GDBusConnection* connection = nullptr;
    // Remembered so that later requests fail at once instead of retrying the connection.
    bool connect_failed = false;
    // Each request gets a new token, so concurrent requests wait on different paths.
    unsigned next_token = 1;
    std::map<std::string, Pending> pending;  // by request path

    bool Connect() {
        if (connection != nullptr || connect_failed) {
            return connection != nullptr;
        }
        connection = ConnectToBus(bus_address);
        connect_failed = connection == nullptr;
        return connection != nullptr;
    }

    guint Subscribe(const std::string& path);

    // Ends the request at `path` with `result`; nothing when it has already ended.
    void Finish(const std::string& path, const FileChooserResult& result) {
        auto it = pending.find(path);
        if (it == pending.end()) {
            return;
        }
        // Moved out, erased and unsubscribed before `done` runs, so a second Response for the same
        // path finds nothing.
        Pending ended = std::move(it->second);
        pending.erase(it);
        g_dbus_connection_signal_unsubscribe(connection, ended.subscription);
        ended.done(result);
    }

    void Choose(const FileChooserRequest& request, FileChooserDone done);
    void Stop();
};

namespace {

using State = PortalFileChooser::State;

void OnResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*,
                GVariant* parameters, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    guint32 response = 0;
    GVariant* results = nullptr;
    // `results` comes with its own reference, which is released below.
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    FileChooserResult result;
    if (response == kResponseCancelled) {
        result.status = FileChooserStatus::kCancelled;
    } else if (response == kResponseSuccess) {
        const gchar** uris = nullptr;
        // Chosen, but nothing usable in the answer, is a cancel rather than a failure.
        result.status = FileChooserStatus::kCancelled;
        // "^a&s" yields a new array of borrowed strings, so only the array is freed. Only the
        // first URI is used.
        if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris != nullptr &&
            uris[0] != nullptr) {
            // A URI that is not a local file gives null and leaves the result a cancel.
            gchar* file = g_filename_from_uri(uris[0], nullptr, nullptr);
            if (file != nullptr) {
                result.status = FileChooserStatus::kChosen;
                result.path = file;
                g_free(file);
            }
        }
        g_free(uris);
    }
    // Any other code: the portal could not show its dialog; let the next chooser try.
    g_variant_unref(results);
    // `path` is the signal's object path, the same key the request was stored under.
    state->Finish(path, result);
}

// Allocated per call and owned by OnCalled, which frees it.
struct CallContext {
    State* state;
    std::string path;
};

void OnCalled(GObject* source, GAsyncResult* async_result, gpointer user_data) {
    std::unique_ptr<CallContext> context(static_cast<CallContext*>(user_data));
    State* state = context->state;
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), async_result, &error);
    if (reply == nullptr) {
        // No portal, or no file chooser in it.
        g_clear_error(&error);
        // Ends with the default result, the unavailable answer. Finish also drops the
        // subscription.
        state->Finish(context->path, FileChooserResult{});
        return;
    }
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    // Portals older than the handle_token option choose their own path: follow it.
    if (handle != nullptr && context->path != handle) {
        auto it = state->pending.find(context->path);
        // Not found when the Response already came and finished the request.
        if (it != state->pending.end()) {
            State::Pending moved = std::move(it->second);
            state->pending.erase(it);
            g_dbus_connection_signal_unsubscribe(state->connection, moved.subscription);
            moved.subscription = state->Subscribe(handle);
            state->pending[handle] = std::move(moved);
        }
    }
    g_variant_unref(reply);
}

}  // namespace

guint PortalFileChooser::State::Subscribe(const std::string& path) {
    // Matches only the Response signal from the portal at this one request path, passing this
    // State to OnResponse.
    return g_dbus_connection_signal_subscribe(connection, kPortalName, kRequestInterface,
                                              "Response", path.c_str(), nullptr,
                                              G_DBUS_SIGNAL_FLAGS_NONE, OnResponse, this, nullptr);
}

void PortalFileChooser::State::Choose(const FileChooserRequest& request, FileChooserDone done) {
    // Answered at once, on the loop thread, when no bus can be reached.
    if (!Connect()) {
        done(FileChooserResult{});
        return;
    }
    // Tokens run pellora1, pellora2, and so on across this chooser's life.
    const std::string token = "pellora" + std::to_string(next_token++);
    const std::string path = RequestPath(g_dbus_connection_get_unique_name(connection), token);
    // Subscribed before the call, so an answer that comes at once is not missed.
    pending[path] = Pending{std::move(done), Subscribe(path)};
    const bool save = request.mode == FileChooserMode::kSave;
    const std::string parent = PortalParentWindow(request.parent_x11_id);
    g_dbus_connection_call(
        connection, kPortalName, kPortalPath, kChooserInterface, save ? "SaveFile" : "OpenFile",
        g_variant_new("(ss@a{sv})", parent.c_str(), request.title.c_str(), Options(request, token)),
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, OnCalled,
        new CallContext{this, path});
}

void PortalFileChooser::State::Stop() {
    FileChooserResult cancelled;
    cancelled.status = FileChooserStatus::kCancelled;
    // Finish erases each entry, so the loop ends. Every caller still waiting is told of a cancel
    // before the connection closes.
    while (!pending.empty()) {
        Finish(pending.begin()->first, cancelled);
    }
    DisconnectFromBus(connection);
    connection = nullptr;
}

PortalFileChooser::PortalFileChooser(std::string bus_address)
    : thread_(std::make_unique<GlibThread>()), state_(std::make_shared<State>()) {
    // Set before any task is posted, so the first Connect sees it.
    state_->bus_address = std::move(bus_address);
}

PortalFileChooser::~PortalFileChooser() {
    // Run waits, so the connection and subscriptions are torn down on the loop thread before that
    // thread stops.
    thread_->Run([state = state_] { state->Stop(); });
    thread_->Stop();
}

void PortalFileChooser::Choose(const FileChooserRequest& request, FileChooserDone done) {
    // The task holds the State's shared pointer and a copy of the request, so both stay valid
    // until it runs on the loop thread.
    thread_->Post([state = state_, request, done = std::move(done)]() mutable {
        state->Choose(request, std::move(done));
    });
}

}  // namespace pellora
