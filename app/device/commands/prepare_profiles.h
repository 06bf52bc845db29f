#pragma once
// Making a model's store ready to edit: the first-run profiles with the model's own defaults
// (and the report-rate ceiling they carry), then the current profile. The worker does it when a
// model becomes current; a front end does it before it edits the store.

#include <string>

#include "device/commands/device_commands.h"
#include "store/init_profiles.h"

namespace pellora {

InitProfilesResult PrepareProfiles(DeviceDatabase& db, DeviceCommands& commands,
                                   const std::wstring& device_key);

}  // namespace pellora
