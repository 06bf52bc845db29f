#pragma once
// A private connection to a message bus, made on (and dispatching to) the calling thread's
// default main context. Each service has its own, so none waits behind another's traffic.

#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace pellora {

// `address` empty: the session bus. Null when there is no bus to reach. A connection that the
// bus drops later never ends the process. Blocks while connecting: call it on a D-Bus thread.
GDBusConnection* ConnectToBus(const std::string& address);

// Closes and releases a connection from ConnectToBus (null is fine).
void DisconnectFromBus(GDBusConnection* connection);

}  // namespace pellora
