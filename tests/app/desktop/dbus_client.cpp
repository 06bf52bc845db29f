/*
 * Wraps one blocking connection to a bus for tests that play the desktop's side. Call sends a
 * method call and either returns the reply or copies the error message out. Property and
 * NameHasOwner are built on Call, unwrap its reply, and hand back only the value. A reply that
 * never arrives is cut off after the timeout, so a test fails instead of hanging.
 */
#include "dbus_client.h"

#include "platform/desktop/bus_connection.h"

namespace pellora::testing {
namespace {

// Twenty seconds, in milliseconds, is the longest any one call waits for a reply.
constexpr int kCallTimeoutMs = 20000;

}  // namespace

DbusClient::DbusClient(const std::string& address) : connection_(ConnectToBus(address)) {}

DbusClient::~DbusClient() {
    DisconnectFromBus(connection_);
}

GVariant* DbusClient::Call(const std::string& service, const std::string& path,
                           const char* interface, const char* method, GVariant* parameters,
                           std::string* error) {
    GError* failure = nullptr;
    // Blocks the calling thread until a reply, an error or the timeout arrives. A floating
    // `parameters` value is consumed by this call.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, service.c_str(), path.c_str(), interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &failure);
    // On failure the reply is null; the message is copied out before the GError is freed, and
    // callers that passed no `error` just see null.
    if (failure != nullptr) {
        if (error != nullptr) {
            *error = failure->message;
        }
        g_error_free(failure);
    }
    return reply;
}

GVariant* DbusClient::Property(const std::string& service, const std::string& path,
                               const char* interface, const char* name) {
    // Properties.Get answers with a tuple holding one variant, `(v)`.
    GVariant* reply = Call(service, path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", interface, name));
    if (reply == nullptr) {
        return nullptr;
    }
    GVariant* value = nullptr;
    // Unwrapping `(v)` yields a new reference to the inner value, which the caller owns once the
    // outer reply is released.
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

bool DbusClient::NameHasOwner(const std::string& name) {
    // A call that fails for any reason is reported as "not owned".
    GVariant* reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", g_variant_new("(s)", name.c_str()));
    if (reply == nullptr) {
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

}  // namespace pellora::testing
