// The main window's part of the firmware version check: the version lines of the pages, the
// background request, the offer of a newer version and the update dialog. Window thread,
// except ConfirmUpdateDialog and StartVersionCheck, which the worker calls.

#include "core/app_core.h"
#include "device/worker/task_codes.h"
#include "platform/trace.h"
#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "shell/update_dialogs.h"
#include "tessel/controls/static_controls.h"
#include "tessel/platform/window.h"

namespace pellora {

using namespace mainwnd;

namespace {

// WM_UPDATE_FOUND: the kind of update found (the only one there is) and its marker.
constexpr DUI::WPARAM kUpdateKindFirmware = 2;
constexpr DUI::LPARAM kUpdateFoundMarker = 1;

enum Text : int {
    kTextNewFirmware = 582,
    kTextUpdateNow = 583,
    kTextUpdateTip = 760,
    kTextUpdateTipStatus = 761,
};

}  // namespace

void DeviceMainDlg::AttachCore(AppCore& core) {
    core_ = &core;
    update_base_ = core.catalog().software.update_base;
}

void DeviceMainDlg::ShowFirmwareVersion(int release_number) {
    PostToWindow([this, release_number] {
        const std::wstring local = LocalVersionText(release_number);
        if (local != firmware_.local) {
            // Another mouse, or new firmware: what was known about updates is not its.
            firmware_ = FirmwareStatus{local, L"", UpdateState::kUnknown};
        }
        ShowFirmwareStatus();
    });
}

void DeviceMainDlg::ClearFirmwareVersion() {
    // No version known: the caption goes, and with it what was known about updates.
    PostToWindow([this] {
        firmware_ = FirmwareStatus{};
        ShowFirmwareStatus();
    });
}

void DeviceMainDlg::ShowFirmwareStatus() {
    if (auto* text = dynamic_cast<DUI::MControlFont*>(Frame(kBottomText))) {
        const std::wstring shown = DisplayVersion(firmware_.local);
        text->SetTitle(shown.empty() ? L"" : (GetText(kTextVersionCaption) + L" " + shown).c_str());
    }
    pages_.ForEach([this](Page& page) { page.ShowFirmwareStatus(firmware_); });
}

void DeviceMainDlg::StartVersionCheck() {
    PostToWindow([this] { CheckForUpdates(); });
}

void DeviceMainDlg::CheckForUpdates() {
    const std::string address = VersionAddress(update_base_);
    // Without an address (as shipped) no request is ever made; without a device there is no
    // version to compare with.
    if (address.empty() || firmware_.local.empty()) {
        return;
    }
    const bool started = version_checker_.Start(address, [this](const FetchResult& result) {
        PostToWindow([this, result] { OnVersionAnswer(result); });
    });
    Trace(kTraceInfo, started ? "version check started" : "version check already running");
}

void DeviceMainDlg::OnVersionAnswer(const FetchResult& result) {
    if (!result.ok()) {
        Trace(kTraceInfo, "version check: no answer (%s, status %ld)", result.error.c_str(),
              result.status);
        return;
    }
    const std::optional<std::wstring> remote = ParseVersionAnswer(result.body);
    if (!remote) {
        Trace(kTraceInfo, "version check: the answer is not a version");
        return;
    }
    firmware_.remote = *remote;
    if (firmware_.local.empty()) {
        return;
    }
    const int order = CompareVersions(firmware_.local, *remote);
    const bool newer = order == 1 || order == 2;
    firmware_.state = newer ? UpdateState::kNewer : UpdateState::kCurrent;
    ShowFirmwareStatus();
    if (newer) {
        DUI::PostMessageW(GetSafeHwnd(), WM_UPDATE_FOUND, kUpdateKindFirmware, kUpdateFoundMarker);
    }
}

void DeviceMainDlg::OnUpdateFound() {
    if (firmware_.state != UpdateState::kNewer ||
        !offered_versions_.insert(firmware_.remote).second) {
        return;
    }
    OfferUpdate();
}

void DeviceMainDlg::OfferUpdate() {
    // One question and one dialog at a time.
    if (firmware_.state != UpdateState::kNewer || offer_open_ || update_tip_) {
        return;
    }
    const std::wstring text = GetText(kTextNewFirmware) + L":" + DisplayVersion(firmware_.remote) +
                              L", " + GetText(kTextUpdateNow);
    offer_open_ = true;
    const int answer = ShowMessageBox(text, GetText(kTextMessageTitle), kMessageTwoButtons);
    offer_open_ = false;
    if (answer != static_cast<int>(DUI::IDOK)) {
        return;
    }
    // The dialog exists before the worker is asked to confirm it.
    update_tip_ = std::make_unique<UpdateTipDlg>(GetText(kTextUpdateTip),
                                                 GetText(kTextUpdateTipStatus), [this] {
                                                     update_tip_window_ = nullptr;
                                                     PostToWindow([this] { OnUpdateTipClosed(); });
                                                 });
    DUI::CRect rect;
    DUI::GetWindowRect(GetSafeHwnd(), &rect);
    if (!update_tip_->Open(GetSafeHwnd(), rect)) {
        update_tip_.reset();
        OpenFirmwarePage();
        return;
    }
    update_tip_window_ = update_tip_->GetSafeHwnd();
    QueueTask(task::kConfirmUpdate);
}

bool DeviceMainDlg::ConfirmUpdateDialog() {
    const DUI::HWND dialog = update_tip_window_.load();
    if (dialog == nullptr) {
        return false;
    }
    return DUI::PostMessageW(dialog, DUI::WM_DUI_CLOSE, DUI::IDOK, 0);
}

void DeviceMainDlg::OnUpdateTipClosed() {
    // Gone already when the window itself is closing: then nothing more is opened.
    if (!update_tip_) {
        return;
    }
    update_tip_.reset();
    OpenFirmwarePage();
}

void DeviceMainDlg::OpenFirmwarePage() {
    // There is no firmware transfer here: the model's firmware page tells how to update.
    const std::wstring& page =
        firmware_url_.empty() ? core_->catalog().software.upgrade_url : firmware_url_;
    if (!page.empty()) {
        OpenUrl(page);
    }
}

void DeviceMainDlg::StopUpdateWork() {
    version_checker_.Cancel();
    update_tip_window_ = nullptr;
    update_tip_.reset();
}

}  // namespace pellora
