/*
 * Publishes the program's tray icon as a StatusNotifierItem object and a dbusmenu object on one
 * D-Bus connection, with all bus work done on the GlibThread. Add picks a bus name and posts
 * Start. Start connects, exports both objects from the introspection XML, subscribes to the
 * watcher's host signal, owns the name and watches the watcher. Once the name is acquired and the
 * watcher is present, MaybeRegister registers the item, and the replies and signals that follow
 * update has_host through SetHasHost. Every GDBus callback gets the raw State as user data, and
 * Remove has Stop run on the thread through Run, where Add uses Post.
 */
#include "platform/desktop/status_notifier_tray.h"

#include <gio/gio.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop/bus_connection.h"
#include "platform/desktop/glib_thread.h"

namespace pellora {
namespace {

// The watcher's bus name, path and interface are the target of the registration call, the property
// query and the host-signal subscription.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kWatcherInterface = "org.kde.StatusNotifierWatcher";
// Start exports the item and the menu at these two paths, and the item's Menu property returns
// kMenuPath so the host can find the menu.
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
// In dbusmenu, id 0 is the root; the two leaf ids are kTrayAboutCommand and kTrayExitCommand.
constexpr int kMenuRootId = 0;
constexpr guint32 kMenuProtocolVersion = 3;

// Start parses this XML and looks up only these two interfaces by name. The handlers'
// g_variant_get formats follow the in-args declared here, so a signature change must be made in
// both places.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// wchar_t holds UCS-4 here; characters that are not valid code points are left out.
std::string Utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        // g_unichar_to_utf8 writes at most six bytes and no terminator, so only the length it
        // returns is appended; for example, U+00E9 becomes the two bytes C3 A9.
        gchar buffer[6];
        const auto code = static_cast<gunichar>(c);
        if (g_unichar_validate(code)) {
            out.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(code, buffer)));
        }
    }
    return out;
}

// dbusmenu reads '_' as the access-key marker; a literal one is written twice.
std::string MenuLabel(const std::wstring& text) {
    std::string out;
    // Doubling byte by byte is sound because '_' never occurs inside a multi-byte UTF-8 sequence;
    // for example, L"Exit_Now" becomes "Exit__Now".
    for (char c : Utf8(text)) {
        out.push_back(c);
        if (c == '_') {
            out.push_back('_');
        }
    }
    return out;
}

// Returns a floating a(iiay) variant, one entry per well-formed pixmap; an empty vector gives the
// empty array used for the overlay, attention and tooltip icons.
GVariant* PixmapArray(const std::vector<TrayPixmap>& pixmaps) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const TrayPixmap& p : pixmaps) {
        // A pixmap must hold exactly width*height pixels, so a 16x16 icon needs 256 entries and
        // becomes 1024 bytes.
        if (p.width <= 0 || p.height <= 0 ||
            p.argb.size() !=
                static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) {
            continue;  // a malformed size is left out rather than sent half
        }
        // ARGB32 in network byte order: A, R, G, B for each pixel.
        std::vector<guint8> bytes;
        bytes.reserve(p.argb.size() * 4);
        for (std::uint32_t pixel : p.argb) {
            // For example, pixel 0xFF102030 is written as FF, 10, 20, 30.
            bytes.push_back(static_cast<guint8>(pixel >> 24));
            bytes.push_back(static_cast<guint8>(pixel >> 16));
            bytes.push_back(static_cast<guint8>(pixel >> 8));
            bytes.push_back(static_cast<guint8>(pixel));
        }
        GVariant* data =
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
        // The @ay format consumes the floating data variant into the builder, so no unref is
        // needed here.
        g_variant_builder_add(&builder, "(ii@ay)", p.width, p.height, data);
    }
    return g_variant_builder_end(&builder);
}

}  // namespace

// Shared between the tray and every lambda posted to the thread. GDBus callbacks receive its raw
// this pointer as user data, so it must stay alive until Stop has unregistered them.
struct StatusNotifierTray::State {
    TraySetup setup;
    std::string bus_address;
    std::string service_name;
    // Set by the constructor to the tray's own atomic, which lets HasHost read the value without
    // going through the thread.
    std::atomic<bool>* has_host = nullptr;

    // Stays null when Start could not connect, and Stop and SetMenuLabels check for that.
    GDBusConnection* connection = nullptr;
    GDBusNodeInfo* info = nullptr;
    // Passed to every outgoing call, so cancelling it in Stop makes pending replies arrive as
    // G_IO_ERROR_CANCELLED.
    GCancellable* cancellable = g_cancellable_new();
    // A zero id means nothing was registered, and Stop skips those ids.
    guint item_registration = 0;
    guint menu_registration = 0;
    guint own_id = 0;
    guint watch_id = 0;
    guint host_signal = 0;
    // MaybeRegister needs both of these flags, so whichever event comes second triggers
    // registration.
    bool name_acquired = false;
    bool watcher_present = false;
    // Starts at 1 and is bumped by SetMenuLabels; GetLayout replies and LayoutUpdated signals
    // carry it.
    guint32 revision = 1;

    ~State() { g_object_unref(cancellable); }

    void SetHasHost(bool value) {
        // exchange returns the old value, so host_changed fires only on a real change; a second
        // false after the watcher vanishes stays silent.
        if (has_host->exchange(value) != value && setup.events.host_changed) {
            setup.events.host_changed(value);
        }
    }

    // The menu's only leaves are these two ids, and known() in OnMenuMethod adds the root.
    bool IsMenuItem(int id) const { return id == kTrayExitCommand || id == kTrayAboutCommand; }

    GVariant* ItemProperties(int id) const {
        GVariantBuilder props;
        g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
        if (id == kMenuRootId) {
            g_variant_builder_add(&props, "{sv}", "children-display",
                                  g_variant_new_string("submenu"));
        } else {
            // Every non-root id other than exit gets the about label, so callers filter ids with
            // known() first.
            const std::wstring& label =
                id == kTrayExitCommand ? setup.exit_label : setup.about_label;
            g_variant_builder_add(&props, "{sv}", "label",
                                  g_variant_new_string(MenuLabel(label).c_str()));
            g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(TRUE));
            g_variant_builder_add(&props, "{sv}", "visible", g_variant_new_boolean(TRUE));
        }
        return g_variant_builder_end(&props);
    }

    GVariant* Layout(int id, int depth) const {
        GVariantBuilder children;
        g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
        // With depth -1, dbusmenu's "all levels", the children are built with -2, and leaves never
        // add children anyway. Depth 0 returns the root alone. GetLayout(0, -1) yields the root
        // with About, then Exit, which fixes their order in the menu.
        if (id == kMenuRootId && depth != 0) {
            for (int child : {kTrayAboutCommand, kTrayExitCommand}) {
                g_variant_builder_add(&children, "v", Layout(child, depth - 1));
            }
        }
        return g_variant_new("(i@a{sv}@av)", id, ItemProperties(id),
                             g_variant_builder_end(&children));
    }

    void Deliver(int id, const char* event) const {
        // Only a "clicked" event on one of the two items reaches the command handler, and other
        // event ids such as "hovered" are dropped.
        if (IsMenuItem(id) && g_strcmp0(event, "clicked") == 0 && setup.events.command) {
            setup.events.command(id);
        }
    }

    void MaybeRegister();
    void Start();
    void Stop();
};

namespace {

using State = StatusNotifierTray::State;

void OnItemMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    const TrayEvents& events = state->setup.events;
    gint x = 0;
    gint y = 0;
    // The activate and context_menu handlers run before the empty reply is sent.
    if (g_strcmp0(method, "Activate") == 0) {
        g_variant_get(parameters, "(ii)", &x, &y);
        if (events.activate) {
            events.activate(x, y);
        }
    } else if (g_strcmp0(method, "ContextMenu") == 0) {
        g_variant_get(parameters, "(ii)", &x, &y);
        if (events.context_menu) {
            events.context_menu(x, y);
        }
    }
    // SecondaryActivate and Scroll mean nothing to this program.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* OnItemProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* name, GError** error, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    // Built for every property read, though only Id and Title use it.
    const std::string title = Utf8(state->setup.application_name);
    const std::string_view property = name;
    if (property == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (property == "Id" || property == "Title") {
        return g_variant_new_string(title.c_str());
    }
    if (property == "Status") {
        return g_variant_new_string("Active");
    }
    if (property == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (property == "Menu") {
        return g_variant_new_object_path(kMenuPath);
    }
    if (property == "ItemIsMenu") {
        return g_variant_new_boolean(FALSE);
    }
    // The icon is offered only as pixmaps, and the name-based icon properties below answer empty
    // strings.
    if (property == "IconPixmap") {
        return PixmapArray(state->setup.icon);
    }
    if (property == "OverlayIconPixmap" || property == "AttentionIconPixmap") {
        return PixmapArray({});
    }
    if (property == "ToolTip") {
        const std::string tip = Utf8(TrayTip(state->setup.application_name));
        // In the tooltip struct (icon name, pixmaps, title, text), the tip fills the title field
        // and the other fields stay empty.
        return g_variant_new("(s@a(iiay)ss)", "", PixmapArray({}), tip.c_str(), "");
    }
    if (property == "IconName" || property == "IconThemePath" || property == "OverlayIconName" ||
        property == "AttentionIconName" || property == "AttentionMovieName") {
        return g_variant_new_string("");
    }
    // Returning null with the error set makes GDBus answer the caller with that error.
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
    return nullptr;
}

void OnMenuMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    const std::string_view name = method;
    // Accepts only the root and the two leaf ids.
    auto known = [&](int id) { return id == kMenuRootId || state->IsMenuItem(id); };

    if (name == "GetLayout") {
        gint parent = 0;
        gint depth = 0;
        // The nullptr skips the requested property-name filter, so every property of each item is
        // returned.
        g_variant_get(parameters, "(ii^a&s)", &parent, &depth, nullptr);
        if (!known(parent)) {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR,
                                                  G_DBUS_ERROR_INVALID_ARGS, "no item %d", parent);
            return;
        }
        g_dbus_method_invocation_return_value(
            invocation,
            g_variant_new("(u@(ia{sv}av))", state->revision, state->Layout(parent, depth)));
    } else if (name == "GetGroupProperties") {
        GVariantIter* ids = nullptr;
        g_variant_get(parameters, "(ai^a&s)", &ids, nullptr);
        GVariantBuilder result;
        g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
        gint id = 0;
        // Unknown ids are silently left out of the reply rather than reported.
        while (g_variant_iter_next(ids, "i", &id)) {
            if (known(id)) {
                g_variant_builder_add(&result, "(i@a{sv})", id, state->ItemProperties(id));
            }
        }
        g_variant_iter_free(ids);
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&result)));
    } else if (name == "GetProperty") {
        gint id = 0;
        const gchar* property = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &property);
        GVariant* value = nullptr;
        if (known(id)) {
            // ItemProperties returns a floating variant, so ref_sink takes ownership before the
            // lookup, and the unref frees it.
            GVariant* props = g_variant_ref_sink(state->ItemProperties(id));
            // Returns a new reference, or null when the item lacks that key; for example,
            // GetProperty(0, "label") fails because the root has only children-display.
            value = g_variant_lookup_value(props, property, nullptr);
            g_variant_unref(props);
        }
        if (value == nullptr) {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR,
                                                  G_DBUS_ERROR_INVALID_ARGS, "no property");
            return;
        }
        // "(v)" does not consume the non-floating value, so our reference is dropped afterwards.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
        g_variant_unref(value);
    } else if (name == "Event") {
        gint id = 0;
        const gchar* event = nullptr;
        g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
        // The caller is answered before Deliver runs the command handler, so the reply goes out
        // even if that handler removes the tray.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        state->Deliver(id, event);
    } else if (name == "EventGroup") {
        GVariantIter* events = nullptr;
        g_variant_get(parameters, "(a(isvu))", &events);
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        gint id = 0;
        const gchar* event = nullptr;
        // Events are copied into owned strings, so the reply, which lists unknown ids as idErrors,
        // is sent before any command runs.
        std::vector<std::pair<int, std::string>> delivered;
        while (g_variant_iter_next(events, "(i&svu)", &id, &event, nullptr, nullptr)) {
            if (known(id)) {
                delivered.emplace_back(id, event);
            } else {
                g_variant_builder_add(&errors, "i", id);
            }
        }
        g_variant_iter_free(events);
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(@ai)", g_variant_builder_end(&errors)));
        for (const auto& [item, what] : delivered) {
            state->Deliver(item, what.c_str());
        }
    } else if (name == "AboutToShow") {
        // The menu never changes when shown, so no refetch is asked for; label changes are
        // announced by LayoutUpdated.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "AboutToShowGroup") {
        // Two empty arrays: no item needs an update and no id is reported as an error, even an
        // unknown one.
        g_dbus_method_invocation_return_value(
            invocation,
            g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                          g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
    } else {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "no method %s", method);
    }
}

GVariant* OnMenuProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* name, GError** error, gpointer) {
    const std::string_view property = name;
    if (property == "Version") {
        return g_variant_new_uint32(kMenuProtocolVersion);
    }
    if (property == "TextDirection") {
        return g_variant_new_string("ltr");
    }
    if (property == "Status") {
        return g_variant_new_string("normal");
    }
    if (property == "IconThemePath") {
        // An empty string array means no icon theme path.
        return g_variant_new_strv(nullptr, 0);
    }
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
    return nullptr;
}

// With no set_property handler, every property is read-only from the bus.
const GDBusInterfaceVTable kItemVTable = {OnItemMethod, OnItemProperty, nullptr, {}};
const GDBusInterfaceVTable kMenuVTable = {OnMenuMethod, OnMenuProperty, nullptr, {}};

void OnHostProperty(GObject* source, GAsyncResult* result, gpointer user_data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // A cancelled call comes from Stop, and nothing in state is touched.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_error_free(error);
        return;
    }
    auto* state = static_cast<State*>(user_data);
    // A watcher that cannot say is taken at its word that it shows items.
    bool host = true;
    if (reply != nullptr) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
            host = g_variant_get_boolean(value) != FALSE;
        }
        g_variant_unref(value);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    // Ignored when the watcher vanished while the query was in flight, so a late reply cannot
    // bring has_host back.
    if (state->watcher_present) {
        state->SetHasHost(host);
    }
}

void OnRegistered(GObject* source, GAsyncResult* result, gpointer user_data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_error_free(error);
        return;
    }
    auto* state = static_cast<State*>(user_data);
    // A failed registration means no host will show the icon.
    if (reply == nullptr) {
        g_clear_error(&error);
        state->SetHasHost(false);
        return;
    }
    g_variant_unref(reply);
    // After a successful registration, the watcher is asked whether any host is there, and
    // OnHostProperty records the answer.
    g_dbus_connection_call(
        state->connection, kWatcherName, kWatcherPath, kPropertiesInterface, "Get",
        g_variant_new("(ss)", kWatcherInterface, "IsStatusNotifierHostRegistered"),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, state->cancellable, OnHostProperty,
        state);
}

void OnHostRegistered(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                      GVariant*, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    // The subscription matches only the watcher's name and path; the check also ignores a signal
    // that arrives after OnWatcherVanished.
    if (state->watcher_present) {
        state->SetHasHost(true);
    }
}

void OnNameAcquired(GDBusConnection*, const gchar*, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    state->name_acquired = true;
    state->MaybeRegister();
}

void OnNameLost(GDBusConnection*, const gchar*, gpointer user_data) {
    // Only the flag is cleared; the objects stay exported.
    static_cast<State*>(user_data)->name_acquired = false;
}

void OnWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    // Runs on every appearance, so a restarted watcher or panel gets the item registered again.
    state->watcher_present = true;
    state->MaybeRegister();
}

void OnWatcherVanished(GDBusConnection*, const gchar*, gpointer user_data) {
    auto* state = static_cast<State*>(user_data);
    state->watcher_present = false;
    state->SetHasHost(false);
}

}  // namespace

void StatusNotifierTray::State::MaybeRegister() {
    if (!name_acquired || !watcher_present) {
        return;
    }
    // The watcher is sent the bus name, and the item object sits at kItemPath on that name.
    g_dbus_connection_call(connection, kWatcherName, kWatcherPath, kWatcherInterface,
                           "RegisterStatusNotifierItem", g_variant_new("(s)", service_name.c_str()),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, cancellable, OnRegistered, this);
}

void StatusNotifierTray::State::Start() {
    connection = ConnectToBus(bus_address);
    if (connection == nullptr) {
        // Every id stays 0 and has_host stays false, so Stop only cancels.
        return;  // no session bus: no tray host either
    }
    info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    // The objects are exported and the host signal is subscribed before the name is owned and the
    // watcher watched, so the item answers as soon as the name is visible.
    item_registration = g_dbus_connection_register_object(
        connection, kItemPath, g_dbus_node_info_lookup_interface(info, kItemInterface),
        &kItemVTable, this, nullptr, nullptr);
    menu_registration = g_dbus_connection_register_object(
        connection, kMenuPath, g_dbus_node_info_lookup_interface(info, kMenuInterface),
        &kMenuVTable, this, nullptr, nullptr);
    host_signal = g_dbus_connection_signal_subscribe(
        connection, kWatcherName, kWatcherInterface, "StatusNotifierHostRegistered", kWatcherPath,
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnHostRegistered, this, nullptr);
    own_id =
        g_bus_own_name_on_connection(connection, service_name.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                     OnNameAcquired, OnNameLost, this, nullptr);
    watch_id =
        g_bus_watch_name_on_connection(connection, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       OnWatcherAppeared, OnWatcherVanished, this, nullptr);
}

void StatusNotifierTray::State::Stop() {
    // Cancelled first, so replies still pending return early instead of acting on a half-torn-down
    // state.
    g_cancellable_cancel(cancellable);
    if (connection == nullptr) {
        return;
    }
    if (watch_id != 0) {
        g_bus_unwatch_name(watch_id);
    }
    if (own_id != 0) {
        g_bus_unown_name(own_id);
    }
    if (host_signal != 0) {
        g_dbus_connection_signal_unsubscribe(connection, host_signal);
    }
    // Unregistering the objects ensures that no vtable callback gets this State's pointer after
    // Stop.
    for (guint registration : {item_registration, menu_registration}) {
        if (registration != 0) {
            g_dbus_connection_unregister_object(connection, registration);
        }
    }
    // Closing drops the bus name at once, so the host takes the icon down even if the
    // release above is still queued.
    DisconnectFromBus(connection);
    // Cleared so that a SetMenuLabels task queued later emits nothing.
    connection = nullptr;
    if (info != nullptr) {
        g_dbus_node_info_unref(info);
        info = nullptr;
    }
    // When a host was known, host_changed(false) fires once here.
    watcher_present = false;
    SetHasHost(false);
}

StatusNotifierTray::StatusNotifierTray(TraySetup setup, std::string bus_address)
    : thread_(std::make_unique<GlibThread>()), state_(std::make_shared<State>()) {
    state_->setup = std::move(setup);
    state_->bus_address = std::move(bus_address);
    // The destructor stops the thread before has_host_ is destroyed, so this pointer is never used
    // after that.
    state_->has_host = &has_host_;
}

StatusNotifierTray::~StatusNotifierTray() {
    // Stop runs before the thread is joined.
    Remove();
    thread_->Stop();
}

void StatusNotifierTray::Add() {
    // Add runs at most once and never after Remove.
    if (removed_ || added_.exchange(true)) {
        return;
    }
    // Shared by every tray in the process, so the first tray of pid 4242 is
    // "org.kde.StatusNotifierItem-4242-1" and the second ends in "-2".
    static std::atomic<int> next_id{1};
    // Written on the caller's thread before Start is posted, and ServiceName reads it from the
    // caller's side.
    state_->service_name = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" +
                           std::to_string(next_id++);
    thread_->Post([state = state_] { state->Start(); });
}

void StatusNotifierTray::Remove() {
    if (removed_.exchange(true)) {
        return;
    }
    // Stop is needed only when Start was posted.
    if (added_) {
        thread_->Run([state = state_] { state->Stop(); });
    }
    // Also set here for a tray that was never added, where Stop does not run.
    has_host_ = false;
}

void StatusNotifierTray::SetMenuLabels(const std::wstring& exit_label,
                                       const std::wstring& about_label) {
    // The labels are copied into the task because the caller's strings may be gone when it runs.
    thread_->Post([state = state_, exit_label, about_label] {
        state->setup.exit_label = exit_label;
        state->setup.about_label = about_label;
        ++state->revision;
        // Before Start, or after Stop or a failed connect, only the labels are stored; GetLayout
        // reads them later.
        if (state->connection != nullptr) {
            // A null destination broadcasts LayoutUpdated for the root, so the host fetches the
            // new labels through GetLayout.
            g_dbus_connection_emit_signal(
                state->connection, nullptr, kMenuPath, kMenuInterface, "LayoutUpdated",
                g_variant_new("(ui)", state->revision, kMenuRootId), nullptr);
        }
    });
}

std::string StatusNotifierTray::ServiceName() const {
    return state_->service_name;
}

}  // namespace pellora
