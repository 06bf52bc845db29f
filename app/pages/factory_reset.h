#pragma once
// The factory reset the frame's, the mouse page's and the system view's reset buttons offer:
// asked first, then every stored setting of the mouse's profiles back to its default, then the
// mouse itself (task 20).

namespace pellora {

class DeviceDatabase;
class PageHost;

// Writes the default of every configuration key into every profile of the store, in one
// transaction. False (and nothing changed) when a write fails.
bool ResetStoredConfig(DeviceDatabase& db);

// The whole reset as the user asks for it; false when it was not done (no device, declined).
bool RunFactoryReset(PageHost& host);

}  // namespace pellora
