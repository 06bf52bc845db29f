/*
 * Plays the portal's file chooser on a private bus by handing a FileChooser interface to a
 * FakeService, which serves it on its own thread. OnMethod unpacks each OpenFile or SaveFile call,
 * prints its options as text and passes a Call to Handle. Handle records the call, replies with
 * the request's object path and then emits that request's Response signal back to the caller. The
 * response code and URI come from the last Answer, and the mutex guards them against the test
 * thread.
 */
#include "fake_portal.h"

namespace pellora::testing {
namespace {

// Both methods take the same arguments and return only the request handle; the real answer goes
// out later as a signal.
constexpr const char* kPortalXml = R"xml(<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SaveFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)xml";

void OnMethod(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
              const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
              gpointer user_data) {
    const gchar* parent = nullptr;
    const gchar* title = nullptr;
    GVariant* options = nullptr;
    // `&s` borrows the two strings from `parameters`, while `@a{sv}` hands back a new reference,
    // which is released at the end.
    g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
    gchar* printed = g_variant_print(options, FALSE);
    const gchar* token = "";
    // A call that sends no handle_token leaves the token empty, and the handle then ends in a bare
    // '/'.
    g_variant_lookup(options, "handle_token", "&s", &token);
    FakePortal::Call call{method, parent, title, printed};
    // `printed` becomes a std::string inside Call before it is freed below, so freeing it
    // afterwards is harmless.
    static_cast<FakePortal*>(user_data)->Handle(connection, sender, call, token, invocation);
    g_free(printed);
    g_variant_unref(options);
}

// Only method calls are served; the interface has no properties to read or write.
const GDBusInterfaceVTable kVTable = {OnMethod, nullptr, nullptr, {}};

}  // namespace

FakePortal::FakePortal(const std::string& address)
    : service_(std::make_unique<FakeService>(address, kPortalXml, "/org/freedesktop/portal/desktop",
                                             "org.freedesktop.portal.Desktop", &kVTable, this)) {}

void FakePortal::Answer(unsigned response, const std::string& uri) {
    std::lock_guard lock(mutex_);
    response_ = response;
    uri_ = uri;
}

std::vector<FakePortal::Call> FakePortal::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakePortal::Handle(GDBusConnection* connection, const std::string& sender, Call call,
                        const std::string& token, GDBusMethodInvocation* invocation) {
    // The answer is copied under the lock, and the bus work below runs unlocked, so the test
    // thread calling Answer or Calls is never held up by it.
    unsigned response = 0;
    std::string uri;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        response = response_;
        uri = uri_;
    }
    // The request path as the portal documents it: the sender without ':' and with '_' for '.'.
    std::string id = sender.substr(1);
    for (char& c : id) {
        if (c == '.') {
            c = '_';
        }
    }
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + id + "/" + token;
    // The method's reply is sent before the Response signal on the same connection, so the caller
    // gets the handle first.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    // An empty URI, as set for a cancel or a failure, leaves the results without a "uris" entry.
    if (!uri.empty()) {
        const gchar* uris[] = {uri.c_str(), nullptr};
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
    }
    // The signal is addressed to the caller alone, from the handle's path.
    g_dbus_connection_emit_signal(
        connection, sender.c_str(), handle.c_str(), "org.freedesktop.portal.Request", "Response",
        g_variant_new("(u@a{sv})", response, g_variant_builder_end(&results)), nullptr);
}

}  // namespace pellora::testing
