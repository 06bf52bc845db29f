/*
 * Implements the windowless view by writing each worker call into a single HeadlessState guarded
 * by one mutex. Each override starts with Enter, which locks the mutex, adds the calling thread to
 * calling_threads and hands the lock back, so the whole update runs under it. State and
 * SetUpdateDialogOpen lock directly and add no thread. These two are the reader's side: State
 * returns a copy, so a test or the tool sees one consistent snapshot while the worker keeps
 * writing. Device entries come from SetDeviceState, which also records their listing order for
 * SetSelectDevice's fallback.
 */
#include "device/worker/headless_view.h"

#include <algorithm>

namespace pellora {

// Returns state_ by value, copied while the lock is held, so the caller can keep reading after the
// mutex is released.
HeadlessState HeadlessView::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void HeadlessView::SetUpdateDialogOpen(bool open) {
    std::lock_guard lock(mutex_);
    state_.update_dialog_open = open;
}

// The returned lock is moved out to the caller, so mutex_ stays locked until the caller's local
// goes out of scope. std::mutex is not recursive, so an override must never call another override
// while holding it.
std::unique_lock<std::mutex> HeadlessView::Enter() {
    std::unique_lock lock(mutex_);
    state_.calling_threads.insert(std::this_thread::get_id());
    return lock;
}

void HeadlessView::SetBatteryInfo(int level, int charge_state) {
    const auto lock = Enter();
    state_.battery_level = level;
    state_.charge_state = charge_state;
}

// A type that SetDeviceState never listed is ignored, not added.
void HeadlessView::SetDeviceBattery(int device_type, int charge_state, int level) {
    const auto lock = Enter();
    const auto it = state_.devices.find(device_type);
    if (it != state_.devices.end()) {
        it->second.charge_state = charge_state;
        it->second.battery = level;
    }
}

// Touches every listed entry but leaves order unchanged, so a later SetDeviceState for the same
// type does not list it twice.
void HeadlessView::SetAllDeviceState(int state) {
    const auto lock = Enter();
    for (auto& [type, device] : state_.devices) {
        device.online = state;
    }
}

void HeadlessView::SetDeviceState(int device_type, int mode, int online) {
    const auto lock = Enter();
    // The order is appended only on first listing, so repeated calls for one type keep its
    // original place.
    if (!state_.devices.contains(device_type)) {
        state_.order.push_back(device_type);
    }
    HeadlessState::Device& device = state_.devices[device_type];
    device.mode = mode;
    device.online = online;
}

void HeadlessView::SetDeviceVersion(int device_type, int release_number) {
    const auto lock = Enter();
    // operator[] gives an unknown type a default entry (online 0) without appending it to order.
    state_.devices[device_type].release = release_number;
}

int HeadlessView::GetOnlineDevCount() {
    const auto lock = Enter();
    // Counts only entries whose online is exactly 1, while SetSelectDevice treats any value above
    // 0 as listed.
    return static_cast<int>(std::count_if(state_.devices.begin(), state_.devices.end(),
                                          [](const auto& d) { return d.second.online == 1; }));
}

// Keeps the request when it is listed and online. Otherwise it takes the first online type in
// listing order. Example: order {3, 7}, 3 offline, 7 online, request 5 gives selected 7. When
// nothing qualifies, selected keeps its previous value.
void HeadlessView::SetSelectDevice(int device_type) {
    const auto lock = Enter();
    const auto listed = [this](int type) {
        const auto it = state_.devices.find(type);
        return it != state_.devices.end() && it->second.online > 0;
    };
    if (listed(device_type)) {
        state_.selected = device_type;
        return;
    }
    // Like the device list: the remembered model when it is there, else the first one listed.
    for (int type : state_.order) {
        if (listed(type)) {
            state_.selected = type;
            return;
        }
    }
}

int HeadlessView::GetSelectDevice() {
    const auto lock = Enter();
    return state_.selected;
}

void HeadlessView::ShowLinkCaption(int text_id) {
    const auto lock = Enter();
    state_.link_caption = text_id;
}

void HeadlessView::ShowFirmwareVersion(int release_number) {
    const auto lock = Enter();
    state_.firmware_release = release_number;
}

void HeadlessView::RefreshFinished(const RefreshOutcome& outcome) {
    const auto lock = Enter();
    ++state_.refreshes;
    state_.last_refresh = outcome;
}

void HeadlessView::DeviceOpened(int device_type, int) {
    const auto lock = Enter();
    state_.opened.push_back(device_type);
}

void HeadlessView::ApplyModel(const LoadedModel& model) {
    const auto lock = Enter();
    state_.model = model;
    ++state_.models_applied;
}

void HeadlessView::RefreshPages(bool) {
    const auto lock = Enter();
    ++state_.page_refreshes;
}

void HeadlessView::SetDpiSliderRange(int positions, const std::wstring&, const std::wstring&) {
    const auto lock = Enter();
    state_.dpi_positions = positions;
}

void HeadlessView::ShowDpiCount(int count) {
    const auto lock = Enter();
    state_.dpi_count_shown = count;
}

void HeadlessView::ShowDpiLevel(int index, int dpi) {
    const auto lock = Enter();
    state_.dpi_index_shown = index;
    state_.dpi_level_value = dpi;
}

void HeadlessView::ShowDpiPopup(int dpi) {
    const auto lock = Enter();
    state_.popups.push_back(dpi);
}

void HeadlessView::ClosePopups() {
    const auto lock = Enter();
    ++state_.popups_closed;
}

void HeadlessView::ShowLinkLost() {
    const auto lock = Enter();
    ++state_.link_lost_shown;
    // Link lost also sets the caption to text 50, so no separate ShowLinkCaption call is needed to
    // see it.
    state_.link_caption = 50;
}

void HeadlessView::ShowNoDeviceControls(bool no_device) {
    const auto lock = Enter();
    // Stored as 1 or 0 so the initial -1 still tells a test this was never called.
    state_.no_device_controls = no_device ? 1 : 0;
}

void HeadlessView::StopMacroRecorder() {
    const auto lock = Enter();
    ++state_.recorder_stops;
}

// Confirming clears the flag, so only the first call after SetUpdateDialogOpen(true) returns true
// and counts.
bool HeadlessView::ConfirmUpdateDialog() {
    const auto lock = Enter();
    if (!state_.update_dialog_open) {
        return false;
    }
    state_.update_dialog_open = false;
    ++state_.updates_confirmed;
    return true;
}

void HeadlessView::StartVersionCheck() {
    const auto lock = Enter();
    ++state_.version_checks;
}

}  // namespace pellora
