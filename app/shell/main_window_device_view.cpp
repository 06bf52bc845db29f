// What the device worker shows in the main window, and the model description applied to the
// frame. The worker calls in on its own thread: the device list takes its calls directly (it
// locks itself and the refresh needs its answers), everything else is posted to the window.

#include <cstdio>

#include "device/device_manager.h"
#include "pages/dialogs/dpi_msg_dlg.h"
#include "pages/dpi/dpi_page.h"
#include "pages/macro/macro_page.h"
#include "pages/standard_pages.h"
#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "store/device_database.h"
#include "tessel/controls/lists.h"
#include "tessel/controls/static_controls.h"
#include "tessel/core/manager.h"
#include "tessel/widgets/device_widgets.h"

namespace pellora {

using namespace mainwnd;

namespace {
// The battery's charge state while it charges (the gauge then animates).
constexpr int kBatteryCharging = 1;
}  // namespace

// ---- the device list: direct ----

void DeviceMainDlg::SetDeviceBattery(int device_type, int charge_state, int level) {
    // The list takes level before charge state, the reverse of this method's order. Before the
    // frame builds the list, the call is dropped.
    if (device_list_ != nullptr) {
        device_list_->SetDeviceBattery(device_type, level, charge_state);
    }
}

void DeviceMainDlg::SetAllDeviceState(int state) {
    if (device_list_ != nullptr) {
        device_list_->SetAllDeviceState(state);
    }
}

void DeviceMainDlg::SetDeviceState(int device_type, int mode, int online) {
    if (device_list_ != nullptr) {
        device_list_->SetDeviceState(device_type, mode, online);
    }
}

void DeviceMainDlg::SetDeviceVersion(int device_type, int release_number) {
    if (device_list_ != nullptr) {
        device_list_->SetDeviceVersion(device_type, release_number);
    }
}

int DeviceMainDlg::GetOnlineDevCount() {
    // Answers 0 until the list exists, so a refresh that runs before the frame is built counts no
    // online devices.
    return device_list_ != nullptr ? device_list_->GetOnlineDevCount() : 0;
}

void DeviceMainDlg::SetSelectDevice(int device_type) {
    if (device_list_ != nullptr) {
        device_list_->SetSelectDevice(device_type);
    }
}

int DeviceMainDlg::GetSelectDevice() {
    // Answers 0 while the list does not exist yet.
    return device_list_ != nullptr ? device_list_->GetSelectDevice() : 0;
}

// ---- everything else: posted ----

void DeviceMainDlg::SetBatteryInfo(int level, int charge_state) {
    // Captures the values, not references, because the lambda runs later on the window thread.
    PostToWindow([this, level, charge_state] {
        if (battery_ != nullptr) {
            battery_->SetBatteryInfo(level, charge_state);
        }
        // Only charge state 1 counts as charging. Any other value lets UpdateAnimationTimer stop
        // the gauge's animation.
        battery_charging_ = charge_state == kBatteryCharging;
        UpdateAnimationTimer();
    });
}

void DeviceMainDlg::ShowLinkCaption(int text_id) {
    PostToWindow([this, text_id] { SetStateText(text_id); });
}

void DeviceMainDlg::RefreshFinished(const RefreshOutcome& outcome) {
    // The outcome is copied into the lambda, since the worker's object may be gone when it runs.
    PostToWindow(
        [this, outcome] { ShowRefreshOutcome(outcome.devices_present, outcome.link_kind); });
}

// The link kind is ignored here. devices_opened_ only counts carried-out choices for callers of
// DevicesOpened.
void DeviceMainDlg::DeviceOpened(int device_type, int) {
    PostToWindow([this, device_type] {
        current_device_ = device_type;
        ++devices_opened_;
    });
}

void DeviceMainDlg::ApplyModel(const LoadedModel& model) {
    // The whole model is copied into the lambda. Frame state is set before the description and the
    // pages are applied.
    PostToWindow([this, model] {
        current_device_ = model.device_type;
        // A model without the switches shows neither pop-up.
        show_save_tip_ = model.description.custom && model.description.custom->show_save_tips;
        show_dpi_tips_ = model.show_dpi_tips();
        ApplyModelDescription(model.description, *this);
        pages_.ForEach([&](Page& page) { page.ApplyModel(model); });
    });
}

void DeviceMainDlg::RefreshPages(bool) {
    PostToWindow([this] {
        // The active profile and its name change only while the store is open. The pages reload
        // from the store either way.
        if (Store().IsOpened()) {
            active_profile_ = Store().GetActiveProfile();
            ShowProfileName();
        }
        pages_.ForEach([](Page& page) { page.ReloadFromStore(); });
    });
}

// ---- the DPI page: posted ----

DpiPage* DeviceMainDlg::DpiPageShown() const {
    // Null when no page is registered under kPageDpi or that page is not a DpiPage. The posted DPI
    // updates below are then dropped.
    return dynamic_cast<DpiPage*>(pages_.Find(kPageDpi));
}

void DeviceMainDlg::SetDpiSliderRange(int positions, const std::wstring& max_label,
                                      const std::wstring& min_label) {
    PostToWindow([this, positions, max_label, min_label] {
        if (DpiPage* page = DpiPageShown()) {
            page->SetSliderRange(positions, max_label, min_label);
        }
    });
}

void DeviceMainDlg::ShowDpiCount(int count) {
    PostToWindow([this, count] {
        if (DpiPage* page = DpiPageShown()) {
            page->ShowCount(count);
        }
    });
}

void DeviceMainDlg::ShowDpiLevel(int index, int dpi) {
    PostToWindow([this, index, dpi] {
        if (DpiPage* page = DpiPageShown()) {
            page->ShowLevel(index, dpi);
        }
    });
}
void DeviceMainDlg::ShowDpiPopup(int dpi) {
    PostToWindow([this, dpi] { ShowDpiTip(dpi); });
}

// Runs on the window thread. Nothing shows unless the model enables DPI tips and the pop-up has
// been created.
void DeviceMainDlg::ShowDpiTip(int dpi) {
    if (show_dpi_tips_ && dpi_popup_) {
        dpi_popup_->Show(dpi);
    }
}

void DeviceMainDlg::StopMacroRecorder() {
    PostToWindow([this] {
        if (MacroPage* macros = Macros()) {
            macros->StopRecording();
        }
    });
}

void DeviceMainDlg::ClosePopups() {
    PostToWindow([this] { CloseTransientWindows(); });
}

void DeviceMainDlg::ShowLinkLost() {
    // Marks the device offline before switching to the home view in its no-device form.
    PostToWindow([this] {
        device_online_ = false;
        SetStateText(kTextNoDeviceState);
        ShowHomeView(true);
    });
}

void DeviceMainDlg::ShowNoDeviceControls(bool no_device) {
    PostToWindow([this, no_device] {
        // The flag is always recorded. The controls change now only when the home tab is current
        // and the system view is closed.
        home_shows_devices_ = !no_device;
        if (current_tab_ == kTabHome && !system_open_) {
            Show(kNoDevicePicture, no_device);
            Show(kNoDeviceText, no_device);
            Show(kDeviceList, !no_device);
        }
    });
}

// ---- the model description (window thread) ----

void DeviceMainDlg::SetMousePicture(const std::wstring& picture) {
    // Without a picture control in the frame, the size and layout stay as they were.
    auto* area = dynamic_cast<DUI::MPicture*>(Frame(kDevicePicture));
    if (area == nullptr) {
        return;
    }
    // The description names the picture relative to the app folder, the picture control
    // loads relative to the theme folder.
    const DUI::CString path = L"../../" + picture;
    area->SetImage(path.c_str(), 1);
    // LayoutFrame places the picture from these sizes, so the layout is redone at once.
    picture_width_ = area->Picture().FrameWidth();
    picture_height_ = area->Picture().FrameHeight();
    UISize(GetClientRectCached());
    // Shown only in the device view and only when wider than 1 pixel, which matches the rule
    // LayoutFrame uses for the rectangle.
    Show(kDevicePicture, picture_width_ > 1 && View() == FrameView::kDevice);
}

void DeviceMainDlg::SetLightingPage(bool shown) {
    if (tabs_ == nullptr) {
        return;
    }
    tabs_->SetItemVisible(kLightingTabIndex, shown ? 1 : 0);
    tabs_->RefreshItems();
    // Hiding the lighting tab while it is current moves the selection to the key tab, so no hidden
    // tab stays selected.
    if (!shown && current_tab_ == kTabLighting) {
        SelectTab(kKeyTabIndex);
    }
    UISize(GetClientRectCached());
}

void DeviceMainDlg::SetCustomSwitches(const CustomSwitches& switches) {
    // Overwrites the flags that ApplyModel set from the same model, including a save-tip value of
    // false when the description has no custom part.
    show_save_tip_ = switches.show_save_tips;
    show_dpi_tips_ = switches.show_dpi_tips;
}

void DeviceMainDlg::SetFirmwareUrl(const std::wstring& url) {
    firmware_url_ = url;
}

}  // namespace pellora
