// Refresh after start or hot plug, and making a model current.

#include "device/worker/device_worker.h"
#include "platform/folders.h"
#include "platform/settings_file.h"
#include "platform/trace.h"

namespace pellora {

namespace {

constexpr int kCaptionNoDevice = 50;
constexpr int kCaptionCable = 51;
constexpr int kCaptionReceiver = 52;

// Kind 0 gives 51 and kind 1 gives 52. Any other value, including -1 for not connected, gives 50.
int CaptionForLink(int kind) {
    return kind == 0 ? kCaptionCable : kind == 1 ? kCaptionReceiver : kCaptionNoDevice;
}

}  // namespace

// A type missing from the catalogue keeps its type but leaves name and key empty. The data folders
// are created before the database is opened for the key, and the description is read afterwards.
LoadedModel DeviceWorker::LoadModel(const DeviceCatalog& catalog, DeviceDatabase& db, int type) {
    LoadedModel model;
    model.device_type = type;
    if (const DeviceEntry* entry = FindModel(catalog, type)) {
        model.name = entry->name;
        model.device_key = entry->device_key;
    }
    EnsureDataFolders();
    db.OpenForDevice(DataDir(), model.device_key);
    model.description = ReadModelDescription(model.device_key);
    return model;
}

// model_ is replaced under the lock, and the view gets the local copy after the lock is released.
void DeviceWorker::MakeModelCurrent(int device_type) {
    LoadedModel model = LoadModel(catalog_, db_, device_type);
    {
        std::lock_guard lock(state_mutex_);
        model_ = model;
        ++model_loads_;
    }
    WithView([&](DeviceWorkerView& v) { v.ApplyModel(model); });
}

void DeviceWorker::RebuildCatalog() {
    // Cleared first so a rebuild replaces the manager's entries instead of adding to them.
    // Registrations from the catalogue carry an empty path.
    manager_.ClearCatalog();
    for (const DeviceRegistration& r : catalog_.registrations) {
        manager_.AddCatalogEntry(r.vendor_id, r.product_id, r.path, r.device_type, r.mode,
                                 r.device_id);
    }
}

void DeviceWorker::RefreshDevices() {
    // The saved type is read before enumeration and restored after the listing, which runs with
    // current type 0.
    const int saved = ReadAppRegInt(L"DeviceType");
    manager_.ClearCachedHandle();
    manager_.CloseAllDevices();
    manager_.EnumerateDevice();
    manager_.SetReady();

    manager_.SetCurrentDeviceType(0);
    std::vector<DeviceRecord> records;
    manager_.ListDevices(records);
    manager_.SetCurrentDeviceType(saved);

    bool any_typed = false;
    WithView([&](DeviceWorkerView& v) {
        // Everything is set offline first, then each record with a type above 0 is set again. A
        // model no longer attached stays listed but offline.
        v.SetAllDeviceState(0);
        for (const DeviceRecord& r : records) {
            if (r.device_type > 0) {
                v.SetDeviceState(r.device_type, r.mode, r.online);
                v.SetDeviceVersion(r.device_type, r.release_number);
            }
        }
    });
    for (const DeviceRecord& r : records) {
        any_typed = any_typed || r.device_type > 0;
    }
    // The view decides the selection, and the manager, the settings value and the current model
    // follow its answer. Example: saved 3 is not online but 7 is, so 7 is selected, written to
    // DeviceType and loaded.
    if (any_typed) {
        int selected = saved;
        WithView([&](DeviceWorkerView& v) {
            // The count returned here is not used.
            v.GetOnlineDevCount();
            v.SetSelectDevice(saved);
            selected = v.GetSelectDevice();
        });
        manager_.SetCurrentDeviceType(selected);
        WriteAppRegString(L"DeviceType", std::to_wstring(selected));
        MakeModelCurrent(selected);
    }

    const int kind = manager_.GetLinkKind();
    {
        std::lock_guard lock(state_mutex_);
        // Untyped records still count as devices present. The link is up for any kind other than
        // -1.
        devices_present_ = !records.empty();
        link_up_ = kind != -1;
    }
    const RefreshOutcome outcome{.devices_present = !records.empty(), .link_kind = kind};
    // The caption comes before RefreshFinished, then the pop-ups are closed, in the order
    // worker_view.h describes.
    WithView([outcome](DeviceWorkerView& v) {
        v.ShowLinkCaption(CaptionForLink(outcome.link_kind));
        v.RefreshFinished(outcome);
        // The transient windows belong to what was shown before the refresh.
        v.ClosePopups();
    });
}

// Does no device work itself. The request is stored under the lock and WakeThread wakes the worker
// thread to act on it.
void DeviceWorker::SelectModel(int device_type) {
    {
        std::lock_guard lock(state_mutex_);
        select_request_ = device_type;
    }
    WakeThread();
}

void DeviceWorker::OpenModel(int device_type) {
    // Loading and persisting happen only when the type differs from the manager's current one.
    if (device_type != manager_.GetCurrentDeviceType()) {
        manager_.SetCurrentDeviceType(device_type);
        WriteAppRegString(L"DeviceType", std::to_wstring(device_type));
        MakeModelCurrent(device_type);
    }
    // A receiver's model is switched to every time it is opened, also when it was current:
    // the mouse behind the receiver may have changed.
    const int kind = manager_.GetLinkKind();
    if (kind == kModeReceiver) {
        QueueTask(task::kSwitchModel);
    }
    WithView([device_type, kind](DeviceWorkerView& v) {
        // Any kind other than kModeReceiver, including -1, gets the cable caption.
        v.ShowLinkCaption(kind == kModeReceiver ? kCaptionReceiver : kCaptionCable);
        v.DeviceOpened(device_type, kind);
    });
}

void DeviceWorker::OnHotPlug(const DeviceBroadcast& broadcast, int event) {
    bool present = false;
    {
        std::lock_guard lock(state_mutex_);
        present = devices_present_;
    }
    // devices_present_ is copied under the lock and passed along. A nonzero code from the manager
    // is queued, and 0 queues nothing.
    if (const int code = manager_.UpdateUSBDevice(&broadcast, event, present)) {
        QueueTask(code);
    }
}

}  // namespace pellora
