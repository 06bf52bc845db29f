#include "fake_watcher.h"

#include <gio/gio.h>

namespace pellora::testing {
namespace {

constexpr const char* kWatcherXml = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>)";

void OnMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user_data) {
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
        const gchar* service = nullptr;
        g_variant_get(parameters, "(&s)", &service);
        static_cast<FakeWatcher*>(user_data)->Record(service);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                     GError**, gpointer) {
    if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) {
        return g_variant_new_boolean(TRUE);
    }
    if (g_strcmp0(name, "ProtocolVersion") == 0) {
        return g_variant_new_int32(0);
    }
    return g_variant_new_strv(nullptr, 0);
}

const GDBusInterfaceVTable kVTable = {OnMethod, OnProperty, nullptr, {}};

}  // namespace

FakeWatcher::FakeWatcher(const std::string& address) {
    thread_.Run([&] {
        connection_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (connection_ == nullptr) {
            return;
        }
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
        registration_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher",
                                                          info->interfaces[0], &kVTable, this,
                                                          nullptr, nullptr);
        g_dbus_node_info_unref(info);
        own_id_ = g_bus_own_name_on_connection(
            connection_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer self) {
                static_cast<FakeWatcher*>(self)->SetOwnsName(true);
            },
            nullptr, this, nullptr);
    });
}

FakeWatcher::~FakeWatcher() {
    Leave();
    thread_.Stop();
}

void FakeWatcher::Leave() {
    thread_.Run([&] {
        if (connection_ == nullptr) {
            return;
        }
        g_bus_unown_name(own_id_);
        g_dbus_connection_unregister_object(connection_, registration_);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
        connection_ = nullptr;
        owns_name_ = false;
    });
}

std::vector<std::string> FakeWatcher::Registrations() const {
    std::lock_guard lock(mutex_);
    return registrations_;
}

void FakeWatcher::Record(const std::string& service) {
    std::lock_guard lock(mutex_);
    registrations_.push_back(service);
}

}  // namespace pellora::testing
