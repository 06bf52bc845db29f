// The idle poll: the mouse's DPI button report (0xD2) and the receiver's link report (0xD1).

#include "base/text.h"
#include "device/worker/device_worker.h"
#include "platform/trace.h"
#include "store/profile_settings.h"

namespace pellora {

// Returns false only when no report came (first byte 0). Any other report returns true, even with
// an unknown first byte, which is only traced.
bool DeviceWorker::IdlePoll() {
    Frame report{};
    int type = 0;
    manager_.ReadNotification(report.data(), type);
    if (report[0] == 0) {
        return false;
    }
    Trace(kTraceInfo, "mouse notify data: %02X %02X %02X %02X %02X %02X", report[0], report[1],
          report[2], report[3], report[4], report[5]);
    if (report[0] == kReportDpiButton) {
        OnDpiReport(report[1]);
    } else if (report[0] == kReportLink) {
        OnLinkReport(report.data(), type);
    }
    return true;
}

void DeviceWorker::OnDpiReport(uint8_t report) {
    // LowNibble gives the level count and HighNibble gives the current index, both from the same
    // byte.
    const int count = LowNibble(report);
    const int index = HighNibble(report);
    bool count_changed = false;
    bool index_changed = false;
    {
        std::lock_guard lock(state_mutex_);
        count_changed = count != dpi_selection_.count;
        index_changed = index != dpi_selection_.index;
        if (count_changed)
            dpi_selection_.count = count;
        if (index_changed)
            dpi_selection_.index = index;
    }
    const int profile = db_.GetActiveProfile();
    // Only fields that changed are stored and shown, so the same report arriving again does
    // nothing.
    if (count_changed) {
        ProfileSettings(db_, profile).SetInt(config_key::kDpiCount, count);
        WithView([count](DeviceWorkerView& v) { v.ShowDpiCount(count); });
    }
    if (index_changed) {
        ProfileSettings settings(db_, profile);
        settings.SetInt(config_key::kDpiIndex, index);
        // The level's value is read after the new index is stored, from the same profile.
        const int dpi = settings.DpiLevel(index);
        bool popup = false;
        {
            std::lock_guard lock(state_mutex_);
            // model_ is replaced by MakeModelCurrent under this same lock, so the flag is copied
            // out while holding it.
            popup = model_.show_dpi_tips();
        }
        WithView([&](DeviceWorkerView& v) {
            v.ShowDpiLevel(index, dpi);
            if (popup)
                v.ShowDpiPopup(dpi);
        });
    }
}

void DeviceWorker::OnLinkReport(const uint8_t* report, int device_type) {
    WithView([](DeviceWorkerView& v) { v.ClosePopups(); });
    // Any second byte other than 1 is treated as link lost.
    if (report[1] == 1) {
        bool queue = false;
        {
            std::lock_guard lock(state_mutex_);
            // kArrived is queued only on a down-to-up transition, so repeated "up" reports queue
            // it once.
            queue = !link_up_;
            link_up_ = true;
        }
        if (queue) {
            QueueTask(task::kArrived);
        }
    } else {
        {
            std::lock_guard lock(state_mutex_);
            link_up_ = false;
        }
        // The view's list is marked offline first, so the GetOnlineDevCount below already sees
        // this model gone.
        WithView([device_type](DeviceWorkerView& v) {
            v.ShowLinkLost();
            v.SetDeviceState(device_type, kModeReceiver, 0);
        });
        manager_.SetOnlineState(device_type, kModeReceiver, 0);
        // The selection cached the receiver while its mouse was online; forget it so the next
        // polls listen to the receivers for the mouse coming back.
        manager_.ClearCachedHandle();
        manager_.PollReceiverStates();
        WithView([](DeviceWorkerView& v) {
            v.StopMacroRecorder();
            const int online = v.GetOnlineDevCount();
            v.ShowNoDeviceControls(online < 1);
        });
    }
    // A battery byte of 0 means the report carries no level. Otherwise level and charge are shown
    // for both up and down reports.
    if (report[2] != 0) {
        const int level = report[2];
        const int charge = report[3];
        WithView([&](DeviceWorkerView& v) { v.SetBatteryInfo(level, charge); });
    }
}

}  // namespace pellora
