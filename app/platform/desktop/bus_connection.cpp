/*
 * Opens and closes a new D-Bus connection with GIO, separate from the bus connection GIO shares by
 * default.
 */
#include "platform/desktop/bus_connection.h"

#include <gio/gio.h>

namespace pellora {

GDBusConnection* ConnectToBus(const std::string& address) {
    GError* error = nullptr;
    gchar* resolved = address.empty()
                          ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error)
                          : g_strdup(address.c_str());
    GDBusConnection* connection = nullptr;
    if (resolved != nullptr) {
        // The message-bus flag makes GIO register with the bus, which gives the connection the
        // unique name callers build request paths from.
        connection = g_dbus_connection_new_for_address_sync(
            resolved,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(resolved);
    }
    // The reason for a failure is discarded; callers only see null.
    g_clear_error(&error);
    if (connection != nullptr) {
        // Without this, GIO would end the process when the bus closes the connection.
        g_dbus_connection_set_exit_on_close(connection, FALSE);
    }
    return connection;
}

void DisconnectFromBus(GDBusConnection* connection) {
    if (connection == nullptr) {
        return;
    }
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}

}  // namespace pellora
