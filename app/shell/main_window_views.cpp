// The main window's views and the moves between them: home (device list or the no-device
// panel), an opened device (tab strip and pages) and the system settings view. Window thread.

#include <algorithm>

#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "tessel/controls/lists.h"
#include "tessel/widgets/device_widgets.h"

namespace pellora {

using namespace mainwnd;

namespace {

constexpr int kStateBatteryGap = 12;

constexpr unsigned kPageContainers[] = {kHomeContainer, kKeyContainer,   kCustomKeyContainer,
                                        kDpiContainer,  kMacroContainer, kLightingContainer,
                                        kMouseContainer};

}  // namespace

FrameView DeviceMainDlg::View() const {
    if (system_open_) {
        return FrameView::kSystem;
    }
    return current_tab_ == kTabHome ? FrameView::kHome : FrameView::kDevice;
}

bool DeviceMainDlg::IsShown(unsigned id) {
    DUI::MControl* c = Frame(id);
    if (c == nullptr || !c->IsVisible()) {
        return false;
    }
    return c != tabs_ || tabs_->GetItemCount() > 0;
}

void DeviceMainDlg::Show(unsigned id, bool shown) {
    if (DUI::MControl* c = Frame(id)) {
        c->SetVisible(shown ? 1 : 0);
    }
}

void DeviceMainDlg::ShowTabStrip(bool shown) {
    Show(kTabStrip, shown);
    Show(kTabBackground, shown);
    if (tabs_ != nullptr) {
        tabs_->SetTabCtrlVisible(shown ? 1 : 0);
    }
}

void DeviceMainDlg::SetStateText(int text_id) {
    state_text_ = text_id;
    if (state_ != nullptr) {
        state_->SetCaption(GetText(text_id).c_str());
    }
    PlaceBattery();
}

void DeviceMainDlg::PlaceBattery() {
    // The state label sizes itself to its caption; a long caption (or a long translation) must
    // push the gauge to the right instead of running under it.
    if (battery_ == nullptr || state_ == nullptr) {
        return;
    }
    DUI::CRect r = layout_.battery;
    const int state_right = layout_.state.left + state_->WantedWidth();
    const int shift = std::max(0, state_right + kStateBatteryGap - r.left);
    r.OffsetRect(shift, 0);
    battery_->SetRect(r);
}

void DeviceMainDlg::ShowPageContainer(unsigned container) {
    for (unsigned id : kPageContainers) {
        Show(id, id == container);
    }
}

void DeviceMainDlg::SelectTab(int index) {
    if (tabs_ == nullptr) {
        return;
    }
    if (tabs_->GetSelectItem() != index) {
        // The strip tells us through OnMessage (OnTabChange) and shows the item's page.
        tabs_->SetSelectItem(index);
        return;
    }
    // Selected already: the strip stays silent, so do what a change would do.
    OnTabChange(index);
    DUI::TabItemInfo info;
    if (tabs_->GetItemInfo(index, info) && info.page != nullptr) {
        ShowPageContainer(info.page->GetControlID());
    }
}

int DeviceMainDlg::UsablePageTab(int index) const {
    // A remembered tab the current model does not have (lighting on a model without it) falls
    // back to the key tab.
    if (tabs_ == nullptr || index < kKeyTabIndex || index >= tabs_->GetItemCount() ||
        !tabs_->GetItemVisible(index)) {
        return kKeyTabIndex;
    }
    return index;
}

void DeviceMainDlg::OnTabChange(int index) {
    if (tabs_ == nullptr) {
        return;
    }
    if (system_open_) {
        system_open_ = false;
        Show(kSystemContainer, false);
        Show(kCloseButton, true);
        Show(kMinimiseButton, true);
        Show(kSettingsButton, true);
    }
    const unsigned item = tabs_->GetItemID(index);
    if (current_tab_ == kTabHome) {
        Show(kDevicePicture, picture_width_ > 1);
    }
    Show(kBattery, true);
    if (item == kTabHome) {
        Show(kDevicePicture, false);
        ShowTabStrip(false);
        Show(kDeviceState, false);
        Show(kProfileButton, false);
        Show(kResetButton, false);
        Show(kBattery, false);
        Show(kDeviceList, home_shows_devices_);
        Show(kNoDevicePicture, !home_shows_devices_);
        Show(kNoDeviceText, !home_shows_devices_);
    } else {
        last_page_tab_ = index;
        // The home view's controls sit on the frame, not in the home container.
        Show(kDeviceList, false);
        Show(kNoDevicePicture, false);
        Show(kNoDeviceText, false);
    }
    // The custom-key panel is part of the key page's editing; it never outlives that tab.
    if (item != kTabKeys) {
        Show(kCustomKeyContainer, false);
    }
    current_tab_ = static_cast<int>(item);
    UpdateAnimationTimer();
}

void DeviceMainDlg::ShowHomeView(bool no_device) {
    if (system_open_) {
        system_open_ = false;
        Show(kSystemContainer, false);
        Show(kSettingsButton, true);
    }
    home_shows_devices_ = !no_device;
    ShowTabStrip(false);
    Show(kDevicePicture, false);
    Show(kHomeContainer, true);
    Show(kNoDevicePicture, no_device);
    Show(kNoDeviceText, no_device);
    Show(kDeviceList, !no_device);
    if (!no_device) {
        Show(kDeviceState, false);
        Show(kProfileButton, false);
        Show(kResetButton, false);
    }
    SelectTab(kHomeTabIndex);
}

void DeviceMainDlg::ShowRefreshOutcome(bool devices_present, int link_kind) {
    if (!devices_present || link_kind == -1) {
        device_present_ = devices_present;
        device_online_ = false;
        SetStateText(kTextNoDeviceState);
        ShowHomeView(true);
    } else if (link_kind == 0 || link_kind == 1) {
        device_present_ = true;
        SetStateText(link_kind == 0 ? kTextCable : kTextReceiver);
        ShowHomeView(false);
        device_online_ = true;
    } else {
        device_present_ = true;
    }
}

void DeviceMainDlg::OpenDevice() {
    if (device_list_ == nullptr || !worker_) {
        return;
    }
    const int type = device_list_->GetSelectDevice();
    // The list answers a type even when nothing is connected; opening it would make a model
    // current that is not there.
    if (type <= 0 || device_list_->GetDeviceState(type) <= 0) {
        return;
    }
    // The worker switches the store on its own thread and reports back (DeviceOpened).
    worker_->SelectModel(type);
    ShowTabStrip(true);
    SelectTab(UsablePageTab(last_page_tab_));
    Show(kDevicePicture, picture_width_ > 1);
    Show(kDeviceState, true);
    Show(kProfileButton, true);
    Show(kResetButton, true);
}

void DeviceMainDlg::OpenSystemView() {
    ShowTabStrip(false);
    Show(kDevicePicture, false);
    Show(kBattery, false);
    Show(kSettingsButton, false);
    // The view covers the pages and the home view; they come back when it is left.
    ShowPageContainer(kSystemContainer);
    Show(kDeviceList, false);
    Show(kNoDevicePicture, false);
    Show(kNoDeviceText, false);
    Show(kSystemContainer, true);
    system_open_ = true;
}

void DeviceMainDlg::CloseSystemView() {
    Show(kSystemContainer, false);
    Show(kSettingsButton, true);
    system_open_ = false;
    if (device_present_ && current_tab_ != kTabHome) {
        ShowTabStrip(true);
        SelectTab(UsablePageTab(last_page_tab_));
        Show(kDevicePicture, picture_width_ > 1);
        Show(kBattery, true);
        return;
    }
    SelectTab(kHomeTabIndex);
    Show(kHomeContainer, true);
    Show(kDeviceList, home_shows_devices_);
    Show(kNoDevicePicture, !home_shows_devices_);
    Show(kNoDeviceText, !home_shows_devices_);
}

bool DeviceMainDlg::ShowNamedView(const std::string& name) {
    if (name == "home") {
        if (system_open_) {
            CloseSystemView();
        }
        SelectTab(kHomeTabIndex);
        return true;
    }
    if (name == "system") {
        OpenSystemView();
        return true;
    }
    Page* page = pages_.Find(name);
    if (page == nullptr || tabs_ == nullptr) {
        return false;
    }
    for (int i = 0; i < tabs_->GetItemCount(); ++i) {
        DUI::TabItemInfo info;
        if (tabs_->GetItemInfo(i, info) && info.page != nullptr &&
            info.page->GetControlID() == page->ContainerId()) {
            if (!tabs_->GetItemVisible(i)) {
                return false;
            }
            if (system_open_) {
                CloseSystemView();
            }
            ShowTabStrip(true);
            SelectTab(i);
            Show(kDeviceState, true);
            Show(kProfileButton, true);
            Show(kResetButton, true);
            return true;
        }
    }
    return false;
}

}  // namespace pellora
