/*
 * Publishes one object under a well-known name, doing all bus work on its own GlibThread. The
 * constructor connects, registers the interface described by the XML and asks for the name. The
 * name-acquired callback then sets a flag that the test thread polls through OwnsName. Leave
 * reverses the setup on the same thread, and the destructor calls Leave before stopping the
 * thread.
 */
#include "fake_service.h"

#include "platform/desktop/bus_connection.h"

namespace pellora::testing {

FakeService::FakeService(const std::string& address, const char* xml, const char* object_path,
                         const char* bus_name, const GDBusInterfaceVTable* vtable,
                         void* user_data) {
    thread_.Run([&] {
        connection_ = ConnectToBus(address);
        // If the bus cannot be reached, nothing is registered and OwnsName stays false.
        if (connection_ == nullptr) {
            return;
        }
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        registration_ = g_dbus_connection_register_object(
            connection_, object_path, info->interfaces[0], vtable, user_data, nullptr, nullptr);
        g_dbus_node_info_unref(info);
        own_id_ = g_bus_own_name_on_connection(
            connection_, bus_name, G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, gpointer self) {
                // The flag is atomic because this runs on the service thread while tests read it
                // from their own.
                static_cast<FakeService*>(self)->owns_name_ = true;
            },
            nullptr, this, nullptr);
    });
}

FakeService::~FakeService() {
    Leave();
    thread_.Stop();
}

void FakeService::Leave() {
    thread_.Run([&] {
        // Makes a second Leave a no-op; the destructor's Leave comes after any explicit one.
        if (connection_ == nullptr) {
            return;
        }
        g_bus_unown_name(own_id_);
        g_dbus_connection_unregister_object(connection_, registration_);
        DisconnectFromBus(connection_);
        connection_ = nullptr;
        owns_name_ = false;
    });
}

}  // namespace pellora::testing
