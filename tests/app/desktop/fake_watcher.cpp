/*
 * Plays the panel's status notifier watcher on a FakeService. Item registrations are stored in a
 * mutex-guarded list that tests read with Registrations. Property reads report a host as always
 * present, so a tray that registers at once counts as shown.
 */
#include "fake_watcher.h"

namespace pellora::testing {
namespace {

constexpr const char* kWatcherXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)xml";

void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user_data) {
    // Only item registrations are recorded; a host registration is accepted and ignored.
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        static_cast<FakeWatcher*>(user_data)->Record(service);
    }
    // Every method, known or not, gets an empty reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                     GError**, gpointer) {
    if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) {
        // Claims a host is registered for as long as the watcher exists.
        return g_variant_new_boolean(TRUE);
    }
    if (g_strcmp0(name, "ProtocolVersion") == 0) {
        return g_variant_new_int32(0);
    }
    // Any other property, in practice RegisteredStatusNotifierItems, reads as an empty list even
    // after items have registered.
    return g_variant_new_strv(nullptr, 0);
}

// No property setter: the properties are read-only.
const GDBusInterfaceVTable kVTable = {OnMethod, OnProperty, nullptr, {}};

}  // namespace

FakeWatcher::FakeWatcher(const std::string& address)
    : service_(std::make_unique<FakeService>(address, kWatcherXml, "/StatusNotifierWatcher",
                                             "org.kde.StatusNotifierWatcher", &kVTable, this)) {}

std::vector<std::string> FakeWatcher::Registrations() const {
    std::lock_guard lock(mutex_);
    return registrations_;
}

void FakeWatcher::Record(const std::string& service) {
    // Runs on the watcher's thread while tests read the list, hence the lock.
    std::lock_guard lock(mutex_);
    registrations_.push_back(service);
}

}  // namespace pellora::testing
