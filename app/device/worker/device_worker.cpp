#include "device/worker/device_worker.h"

#include "base/text.h"
#include "device/commands/encodings.h"
#include "device/commands/model_defaults.h"
#include "device/commands/prepare_profiles.h"
#include "device/commands/sensor_limits.h"
#include "device/worker/pending_download.h"
#include "platform/trace.h"
#include "store/default_lights.h"

namespace pellora {

namespace {

constexpr std::chrono::milliseconds kArrivalPause{1};
constexpr std::chrono::milliseconds kRemovalPause{500};
constexpr std::chrono::milliseconds kRestorePause{500};
constexpr std::chrono::milliseconds kUpdateDialogPause{100};
// Pauses between the worker's cycles: while work or reports keep coming, after a read that found
// nothing, and with no mouse at all.
constexpr int kBusyPauseMs = 2;
constexpr int kQuietPauseMs = 40;
constexpr int kNoDevicePauseMs = 1000;

}  // namespace

DeviceWorker::DeviceWorker(DeviceManager& manager, DeviceDatabase& db, DUI::Clock& clock,
                           DeviceWorkerView& view, DeviceCatalog catalog)
    : manager_(manager),
      db_(db),
      clock_(clock),
      catalog_(std::move(catalog)),
      commands_(manager, db, clock),
      view_(&view) {
    commands_.SetCancelFlag(&cancel_);
}

DeviceWorker::~DeviceWorker() {
    Stop();
}

void DeviceWorker::Start() {
    QueueTask(task::kStart);
    cancel_ = false;
    StartThread();
}

bool DeviceWorker::Stop(std::chrono::milliseconds wait) {
    return StopThread(wait);
}

void DeviceWorker::OnStopTimedOut() {
    cancel_ = true;
    view_ = nullptr;
    Trace(kTraceWarning, "worker stop: task outlasted the wait; window detached");
}

void DeviceWorker::WithView(const std::function<void(DeviceWorkerView&)>& fn) {
    // A call already in progress when the stop detaches the view finishes on the copy; the
    // stop joins the thread before the window goes away.
    if (DeviceWorkerView* view = view_.load()) {
        fn(*view);
    }
}

void DeviceWorker::QueueTask(int code) {
    queue_.Append(code);
    WakeThread();
}

WorkerSnapshot DeviceWorker::Snapshot() const {
    WorkerSnapshot s;
    {
        std::lock_guard lock(state_mutex_);
        s.devices_present = devices_present_;
        s.link_up = link_up_;
        s.link_flag = link_flag_;
        s.battery_level = battery_level_;
        s.charge_state = charge_state_;
        s.read_once = read_once_;
        s.model = model_;
        s.model_loads = model_loads_;
    }
    s.current_type = manager_.GetCurrentDeviceType();
    s.params = commands_.params();
    return s;
}

void DeviceWorker::RememberDpiSelection(int count, int index) {
    std::lock_guard lock(state_mutex_);
    dpi_selection_ = {count, index};
}

DeviceWorker::DpiSelection DeviceWorker::RememberedDpiSelection() const {
    std::lock_guard lock(state_mutex_);
    return dpi_selection_;
}

void DeviceWorker::Pause(std::chrono::milliseconds ms) {
    if (ms.count() > 0 && !cancel_) {
        clock_.sleep_for(ms);
    }
}

bool DeviceWorker::HasLighting() const {
    std::lock_guard lock(state_mutex_);
    return model_.has_lighting();
}

LoadedModel DeviceWorker::CurrentModel() const {
    std::lock_guard lock(state_mutex_);
    return model_;
}

std::wstring DeviceWorker::CurrentKey() const {
    std::lock_guard lock(state_mutex_);
    return model_.device_key;
}

void DeviceWorker::Run() {
    std::optional<int> select;
    {
        std::lock_guard lock(state_mutex_);
        select.swap(select_request_);
    }
    if (select && !cancel_) {
        OpenModel(*select);
    }
    if (const std::optional<int> code = queue_.TakeFront()) {
        RunTask(*code);
        queue_.Done();
        interval_ms_ = kBusyPauseMs;
        return;
    }
    bool present = false;
    {
        std::lock_guard lock(state_mutex_);
        present = devices_present_;
    }
    if (!present || cancel_) {
        // Nothing to read: new work (a task, a device change, a model choice) wakes the thread.
        interval_ms_ = kNoDevicePauseMs;
        return;
    }
    // The mouse's reports queue up in the driver while the thread pauses, so a longer pause
    // after a quiet read only delays a DPI pop-up a little, and keeps an idle program idle.
    interval_ms_ = IdlePoll() ? kBusyPauseMs : kQuietPauseMs;
}

void DeviceWorker::RunTask(int code) {
    Trace(kTraceDebug, "worker task %d", code);
    switch (code) {
        case task::kStart:
            RebuildCatalog();
            manager_.EnumerateDevice();
            ConnectSequence(code);
            break;
        case task::kArrived:
            ConnectSequence(code);
            break;
        case task::kRemoved:
            ReconnectSequence();
            break;
        case task::kSwitchModel:
            ModelSwitchSequence();
            break;
        case task::kDownloadAll:
            commands_.DownloadAll(HasLighting());
            break;
        case task::kButtons:
            commands_.SendButtonTable();
            break;
        case task::kLighting:
            commands_.SendLighting();
            break;
        case task::kDpiLevels:
            commands_.SendDpiLevels();
            break;
        case task::kDpiColours:
            commands_.SendDpiColours();
            break;
        case task::kReportRate:
            commands_.SendReportRate();
            break;
        case task::kSensor:
            commands_.SendSensorOptions();
            break;
        case task::kPower:
            commands_.SendPowerOptions();
            break;
        case task::kDpiDefaults:
            RestoreDpiDefaults();
            break;
        case task::kFactoryRestore:
            FactoryRestore();
            break;
        case task::kConfirmUpdate:
            Pause(kUpdateDialogPause);
            WithView([](DeviceWorkerView& v) { v.ConfirmUpdateDialog(); });
            Pause(kUpdateDialogPause);
            break;
        default:
            break;  // 14, 23, 24, 26 and unknown codes: taken and ignored
    }
}

void DeviceWorker::ConnectSequence(int code) {
    Pause(code == task::kArrived ? kArrivalPause : std::chrono::milliseconds(0));
    {
        std::lock_guard lock(state_mutex_);
        link_flag_ = 0;
    }
    RefreshDevices();
    if (manager_.GetLinkKind() == -1 || cancel_) {
        return;
    }
    InitProfilesForModel();
    RefreshPages();
    if (!StateRead() || cancel_) {
        return;
    }
    RefreshPages();
    ShowFirmwareCaption();
    WithView([](DeviceWorkerView& v) { v.StartVersionCheck(); });
}

void DeviceWorker::ReconnectSequence() {
    Pause(kRemovalPause);
    {
        std::lock_guard lock(state_mutex_);
        link_flag_ = 0;
    }
    RefreshDevices();
    if (manager_.GetLinkKind() == -1 || cancel_) {
        return;
    }
    if (StateRead()) {
        RefreshPages();
        ShowFirmwareCaption();
    }
}

void DeviceWorker::ModelSwitchSequence() {
    InitProfilesForModel();
    RefreshPages();
    if (!cancel_ && StateRead()) {
        RefreshPages();
    }
}

void DeviceWorker::InitProfilesForModel() {
    PrepareProfiles(db_, commands_, CurrentKey());
}

void DeviceWorker::RefreshPages() {
    // The DPI page remembers the stored count and level as it shows them.
    const int profile = db_.GetActiveProfile();
    std::wstring count;
    std::wstring index;
    db_.GetConfigValue(profile, L"dpi_count", count);
    db_.GetConfigValue(profile, L"dpi_index", index);
    RememberDpiSelection(DUI::WToI(count), DUI::WToI(index));
    const bool lighting = HasLighting();
    WithView([lighting](DeviceWorkerView& v) { v.RefreshPages(lighting); });
}

void DeviceWorker::ShowFirmwareCaption() {
    // Release 0 or no answer means no version is known: clear what another device showed.
    int release = 0;
    const int kind = manager_.GetLinkKind();
    if (kind < 0 || !manager_.GetReleaseNumber(kind, release) || release == 0) {
        WithView([](DeviceWorkerView& v) { v.ClearFirmwareVersion(); });
        return;
    }
    WithView([release](DeviceWorkerView& v) { v.ShowFirmwareVersion(release); });
}

bool DeviceWorker::StateRead() {
    const int type = manager_.GetCurrentDeviceType();
    int level = 0;
    int charge = 0;
    {
        std::lock_guard lock(state_mutex_);
        level = battery_level_;
        charge = charge_state_;
        link_flag_ = 0;
    }
    WithView([&](DeviceWorkerView& v) {
        v.SetBatteryInfo(level, 100);
        v.SetDeviceBattery(type, charge, 100);
    });

    Frame info{};
    if (manager_.RequestDeviceInfo(info.data(), nullptr)) {
        const SensorLimits sensor =
            LimitsForSensor(ModelSensorCode(CurrentModel().description.sensor_code));
        DeviceParams p = commands_.params();
        p.sensor_code = sensor.code;
        p.dpi_min = sensor.dpi_min;
        p.dpi_max = sensor.dpi_max;
        p.rate_ceiling = RateCeilingFromInfo(info[kInfoRateCeiling]);
        p.reported_rate_ceiling = p.rate_ceiling;
        commands_.set_params(p);
        WithView([sensor](DeviceWorkerView& v) {
            v.SetDpiSliderRange(sensor.slider_positions, std::to_wstring(sensor.dpi_max),
                                std::to_wstring(sensor.dpi_min));
        });
        charge = info[kInfoChargeState];
        level = info[kInfoBatteryLevel];
        {
            std::lock_guard lock(state_mutex_);
            charge_state_ = charge;
            battery_level_ = level;
            link_flag_ = info[kInfoLinkFlag];
        }
        WithView([&](DeviceWorkerView& v) {
            v.SetBatteryInfo(level, charge);
            v.SetDeviceBattery(type, charge, level);
        });
    }
    {
        std::lock_guard lock(state_mutex_);
        if (link_flag_ == 0) {
            Trace(kTraceInfo, "state read: mouse not connected");
            return false;
        }
        if (read_once_.contains(type)) {
            return true;
        }
    }
    // The lighting read (0x15) updates the profile's record of the mouse's effect: make sure
    // the records exist.
    EnsureDefaultLights();
    if (const std::wstring key = CurrentKey(); HasPendingDownload(key)) {
        // The store holds a change the mouse did not take: the store is the truth this time.
        // Reading the mouse would put its older values over the change.
        const int failures = commands_.failed_sends();
        commands_.SetLightMode(db_.GetActiveLightMode(db_.GetActiveProfile()));
        commands_.DownloadAll(HasLighting());
        if (commands_.failed_sends() == failures && manager_.GetLinkKind() != -1) {
            ClearPendingDownload(key);
            std::lock_guard lock(state_mutex_);
            read_once_.insert(type);
        }
        Trace(kTraceInfo, "state read: sent the stored profile the mouse had not taken");
        return true;
    }
    if (const int read = commands_.ReadSettings(); read > 0) {
        {
            std::lock_guard lock(state_mutex_);
            read_once_.insert(type);
        }
        Trace(kTraceInfo, "state read: %d of the mouse's settings are in the store", read);
    }
    return true;
}

void DeviceWorker::RestoreDpiDefaults() {
    const int profile = db_.GetActiveProfile();
    WriteModelDefaults(db_, profile, CurrentKey());  // the rate ceiling stays the mouse's
    RefreshPages();
    commands_.SendDpiLevels();
    Pause(kStepPause);
    commands_.SendDpiColours();
    Pause(kStepPause);
    // The defaults also rewrote the report rate and the power options: send them too, so the
    // mouse and the store agree.
    commands_.SendReportRate();
    Pause(kStepPause);
    commands_.SendPowerOptions();
}

void DeviceWorker::EnsureDefaultLights() {
    const int profile = db_.GetActiveProfile();
    const LoadedModel model = CurrentModel();
    if (!model.has_lighting() || profile < 1 || db_.CountLights(profile) > 0) {
        return;
    }
    const LightEffectSwitches enabled =
        model.description.light_effects.value_or(LightEffectSwitches{});
    if (CreateDefaultLights(db_, profile, enabled)) {
        commands_.SetLightMode(db_.GetActiveLightMode(profile));
    }
}

void DeviceWorker::FactoryRestore() {
    commands_.SendFactoryReset();
    InitProfilesForModel();
    for (int profile = 1; profile <= 5; ++profile) {
        db_.DeleteKeys(profile);
    }
    if (cancel_)
        return;
    RestoreDpiDefaults();  // with the power options
    if (cancel_)
        return;
    RefreshPages();
    Pause(kRestorePause);
    if (HasLighting() && !cancel_) {
        for (int profile = 0; profile <= 5; ++profile) {
            db_.DeleteLights(profile);
        }
        // The lighting goes out from the recreated defaults; with no record there would be
        // nothing to send and the mouse would keep its old effect.
        EnsureDefaultLights();
        RefreshPages();
        commands_.SendLighting();
    }
}

}  // namespace pellora
