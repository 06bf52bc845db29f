#pragma once
// What the window program adds to the application core's start-up: a trial's simulated mouse
// keeps its memory in the user's state folder, and device arrival and removal come from the
// simulated bus or from udev.

#include <filesystem>
#include <memory>

#include "core/app_core.h"
#include "device/hotplug.h"
#include "platform/command_line.h"

namespace pellora {

// The simulated mouse's memory when --sim-state names no file: $XDG_STATE_HOME/<name>/, so a
// trial without a mouse survives a restart. Call after the configuration set the name.
std::filesystem::path DefaultSimStateFile();

// The core's options for the window program: those of the command line, with the simulated
// mouse's memory in the state folder unless --sim-state says otherwise.
AppCoreOptions WindowCoreOptions(const GlobalOptions& options);

// Where hot-plug events come from: the simulated bus when the core simulates (`owned` stays
// empty), else a udev monitor made into `owned`.
HotPlugSource* ChooseHotPlugSource(AppCore& core, std::unique_ptr<HotPlugSource>& owned);

}  // namespace pellora
