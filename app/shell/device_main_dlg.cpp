// The main window's life (creation, initialisation, tear-down), its window messages and the
// frame's own notifications. The views are in main_window_views.cpp, the frame's controls in
// main_window_frame.cpp, what the worker shows in main_window_device_view.cpp.

#include "shell/device_main_dlg.h"

#include "core/app_core.h"
#include "device/commands/encodings.h"
#include "device/device_manager.h"
#include "device/worker/task_codes.h"
#include "files/language.h"
#include "pages/dialogs/dpi_msg_dlg.h"
#include "pages/dialogs/save_wait_dlg.h"
#include "pages/factory_reset.h"
#include "pages/keys/key_page.h"
#include "pages/macro/macro_page.h"
#include "pages/macro/raw_capture.h"
#include "pages/standard_pages.h"
#include "platform/settings_file.h"
#include "platform/trace.h"
#include "shell/main_window_ids.h"
#include "shell/update_dialogs.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/popup.h"
#include "tessel/core/manager.h"
#include "tessel/core/mrender.h"
#include "tessel/platform/text.h"
#include "tessel/widgets/device_widgets.h"

namespace pellora {

using namespace mainwnd;

namespace {

// Not visible at creation: the program shows it (or not, with -hide) once it is initialised.
constexpr DUI::DWORD kMainWindowStyle = DUI::WS_POPUP | DUI::WS_CLIPSIBLINGS | DUI::WS_CLIPCHILDREN;
// Control animations (battery) are driven by the toolkit's timer at this period.
constexpr unsigned kAnimationPeriodMs = 10;
// "exit_mode" 1: the close button hides the window instead of ending the program.
constexpr int kExitModeHide = 1;
// The catalogue names no model with this number: written when nothing usable is remembered.
constexpr const wchar_t* kNoModelType = L"101";
// The tray menu reports its choice with this message (lParam = the item).
constexpr DUI::UINT kTrayMenuChoice = DUI::WM_USER + 0x301;
constexpr int kTrayMenuWidth = 140;

}  // namespace

DeviceMainDlg::DeviceMainDlg(ShellHooks hooks) : hooks_(std::move(hooks)) {}

// The worker belongs to the core, which is torn down before this object (the worker reports
// to the window, so it must end first): the worker is not touched here.
DeviceMainDlg::~DeviceMainDlg() {
    StopUpdateWork();
    if (hooks_.remove_tray) {
        hooks_.remove_tray();
    }
}

bool DeviceMainDlg::CreateMainWindow() {
    const DUI::CString title = DUI::Manager::GetDeviceName();
    if (Create(nullptr, title.c_str(), kMainWindowStyle, 0,
               DUI::CRect(0, 0, kDesignWidth, kDesignHeight)) == nullptr) {
        return false;
    }
    CenterWindow();
    return true;
}

int DeviceMainDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    // From here a second start finds this window and brings it forward.
    if (hooks_.window_ready) {
        hooks_.window_ready();
    }
    icon_ = DUI::MRender::LoadIconFromFile(DUI::Manager::GetThemeFolder() + L"Ostrevan.ico");
    if (icon_) {
        SetIcon(icon_.get());
    }
    if (hooks_.add_tray) {
        hooks_.add_tray();
    }
    // A stored model that the catalogue still knows is kept: the device list selects it once
    // the devices are found.
    if (FindModel(core_->catalog(), ReadAppRegInt(L"DeviceType")) == nullptr) {
        WriteAppRegString(L"DeviceType", kNoModelType);
    }
    worker_ = &core_->worker();
    CreatePopups();
    core_->StartWorker();
    UpdateAnimationTimer();
    return 1;
}

void DeviceMainDlg::UpdateAnimationTimer() {
    // Animations only matter on screen; a hidden or minimised window keeps no timer running.
    // On screen the frame animates only the charging battery, and the lighting page its sliders
    // while they are dragged: otherwise a 10 ms timer would wake an idle program 100 times a
    // second for nothing.
    const bool on_screen = IsWindowVisible() != 0 && IsIconic() == 0;
    const bool wanted = on_screen && (battery_charging_ || current_tab_ == kTabLighting);
    if (wanted && animation_timer_ == 0) {
        animation_timer_ = SetMTimer(kAnimationPeriodMs);
    } else if (!wanted && animation_timer_ != 0) {
        KillMTimer(animation_timer_);
        animation_timer_ = 0;
    }
}

void DeviceMainDlg::CloseMainWindow() {
    StopUpdateWork();
    if (worker_) {
        worker_->Stop(kWorkerStopWait);
    }
    if (hooks_.remove_tray) {
        hooks_.remove_tray();
    }
    if (device_list_ != nullptr) {
        device_list_->SetAllDeviceState(0);
    }
    DestroyPopups();
    DestroyWindow();
}

void DeviceMainDlg::PostToWindow(std::function<void()> fn) {
    // Dropped unrun when the window is gone by its turn.
    DUI::PostCallback(GetSafeHwnd(), std::move(fn));
}

// ---- window messages ----

MacroPage* DeviceMainDlg::Macros() const {
    return dynamic_cast<MacroPage*>(pages_.Find(kPageMacro));
}

int DeviceMainDlg::PreTranslateMessage(DUI::MSG* msg) {
    // The macro step editor's key field shows the name of the key it caught, not what it types.
    if (MacroPage* macros = Macros(); msg != nullptr && macros != nullptr &&
                                      macros->CapturingKey() && IsKeyboardMessage(msg->message)) {
        return 1;
    }
    auto* keys = dynamic_cast<KeyPage*>(pages_.Find(kPageKeys));
    if (msg != nullptr && keys != nullptr && keys->Capturing()) {
        switch (msg->message) {
            case DUI::WM_KEYDOWN:
            case DUI::WM_SYSKEYDOWN:
                if (keys->CaptureKey(KeyUsage(static_cast<int>(msg->wParam)), L"")) {
                    return 1;
                }
                break;
            case DUI::WM_CHAR:
            case DUI::WM_KEYUP:
            case DUI::WM_SYSKEYUP:
                return 1;  // the field shows the key's name, not what it types
            default:
                break;
        }
    }
    return MDialog::PreTranslateMessage(msg);
}

long DeviceMainDlg::OnWindowMessage(unsigned msg, unsigned wParam, long lParam) {
    switch (msg) {
        case DUI::WM_SHOWWINDOW:
        case DUI::WM_SIZE: {
            const long answer = MDialog::OnWindowMessage(msg, wParam, lParam);
            UpdateAnimationTimer();
            return answer;
        }
        case DUI::WM_CLOSE:
            // The window manager's close (Alt+F4, the task bar) is the close button.
            OnCloseButton();
            return 0;
        case DUI::WM_COMMAND:
            if (wParam == ID_TRAY_EXIT) {
                EndProgram(0);
                return 0;
            }
            if (wParam == ID_SHOW_ABOUT) {
                ShowAbout();
                return 0;
            }
            break;
        case WM_DEVICECHANGE:
            // Hot-plug events arrive through PostDeviceChange with their broadcast; a bare
            // message carries nothing to hand on.
            return 0;
        case WM_TRAY_CALLBACK:
            OnTrayCallback(lParam);
            return 0;
        case WM_REMOTE_QUIT:
            if (lParam == kRemoteQuitCode) {
                EndProgram(0);
            }
            return 0;
        case kTrayMenuChoice:
            return OnWindowMessage(DUI::WM_COMMAND, static_cast<unsigned>(lParam), 0);
        case WM_UPDATE_FOUND:
            OnUpdateFound();
            return 1;
        case WM_UPDATE_PROGRESS:
            // Only the progress dialog shows a percentage, and nothing here transfers firmware.
            return 1;
        case WM_PROFILE_NOTIFY:
            OnProfileNotify(wParam, lParam);
            return 1;
        case WM_MACRO_LIST_MENU:
        case WM_MACRO_INSERT_MENU:
        case WM_MACRO_STEP_MENU:
            if (MacroPage* macros = Macros()) {
                macros->OnMenuCommand(msg, static_cast<int>(lParam));
            }
            return 1;
        case DUI::WM_INPUT:
            if (MacroPage* macros = Macros()) {
                macros->OnRawInput(lParam);
            }
            return 1;
        case WM_RELOAD_TEXTS:
            ReloadTexts();
            break;
        default:
            break;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void DeviceMainDlg::PostDeviceChange(const DeviceBroadcast& broadcast, int event) {
    PostToWindow([this, broadcast, event] { OnDeviceChange(broadcast, event); });
}

void DeviceMainDlg::OnDeviceChange(const DeviceBroadcast& broadcast, int event) {
    if (worker_ && (event == kDeviceArrival || event == kDeviceRemoveComplete)) {
        worker_->OnHotPlug(broadcast, event);
    }
}

void DeviceMainDlg::OnCloseButton() {
    int mode = ReadAppRegInt(L"exit_mode");
    if (mode == 0) {
        mode = ReadAppRegInt(L"exit_mode");
    }
    if (mode != kExitModeHide) {
        EndProgram(0);
        return;
    }
    // Hidden only when the tray gives a way back; otherwise the window stays in the task bar.
    ShowWindow(TrayVisible() ? DUI::SW_HIDE : DUI::SW_MINIMIZE);
}

void DeviceMainDlg::EndProgram(int code) {
    if (end_requested_) {
        return;
    }
    end_requested_ = true;
    ShowWindow(DUI::SW_HIDE);
    if (hooks_.remove_tray) {
        hooks_.remove_tray();
    }
    // A change the user just made is stored and queued: let the worker send it.
    if (worker_ && !worker_->WaitUntilIdle(kFinishQueueWait)) {
        Trace(kTraceWarning, "ending with device work still queued");
    }
    if (hooks_.end_program) {
        hooks_.end_program(code);
    }
}

void DeviceMainDlg::OnTrayCallback(long mouse_message) {
    switch (mouse_message) {
        case kTrayLeftDown:
        case kTrayLeftDoubleClick:
            ShowFromTray();
            break;
        case kTrayRightUp: {
            DUI::POINT point{};
            DUI::GetCursorPos(&point);
            ShowTrayMenuAt(point);
            break;
        }
        default:
            break;
    }
}

void DeviceMainDlg::ShowFromTray() {
    Trace(kTraceInfo, "main window brought forward");
    DUI::SetForegroundWindow(GetSafeHwnd());
    ShowWindow(DUI::SW_SHOWNORMAL);
    BringToTop();
}

void DeviceMainDlg::TrayHostChanged(bool has_host) {
    if (!has_host && !end_requested_ && !IsWindowVisible()) {
        ShowWindow(DUI::SW_SHOWMINIMIZED);
    }
    // The tray host often answers only after the window is up; once the user has restored the
    // window it stays where they put it.
    if (has_host && hide_when_tray_appears_) {
        hide_when_tray_appears_ = false;
        if (IsWindowVisible() && IsIconic()) {
            ShowWindow(DUI::SW_HIDE);
        }
    }
}

void DeviceMainDlg::ShowTrayMenuAt(DUI::POINT point) {
    // The menu deletes itself when its window closes.
    auto* menu = new DUI::MenuWnd(this);
    menu->AddMenu(GetText(kTextAbout), static_cast<unsigned>(ID_SHOW_ABOUT), L"", 0, 0);
    menu->AddMenu(GetText(kTextExit), static_cast<unsigned>(ID_TRAY_EXIT), L"", 0, 0);
    if (!menu->Create(GetSafeHwnd(), DUI::CPoint(point.x, point.y), kTrayMenuChoice,
                      kTrayMenuWidth)) {
        delete menu;
    }
}

// ---- the frame's notifications ----

long DeviceMainDlg::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
    if (id == kTabStrip) {
        OnTabChange(static_cast<int>(wParam));
        return 1;
    }
    const auto link = [&](const std::wstring& url) {
        if (!url.empty()) {
            OpenUrl(url);
        }
    };
    const SoftwareInfo& software = core_->catalog().software;
    switch (id) {
        case kWebsiteLink:
        case kFeedbackLink:
        case kQaLink:
        case kCloseButton:
        case kMinimiseButton:
        case kSettingsButton:
        case kSystemReturn:
        case kProfileButton:
        case kResetButton:
        case kResetButtonSystem:
        case kResetButtonMouse:
        case kDeviceList:
        case kMouseControlPanel:
            if (code != kClicked) {
                return 0;
            }
            break;
        default: {
            const auto answer = pages_.Dispatch(id, code, wParam, lParam, [&](unsigned container) {
                DUI::MControl* c = Frame(container);
                return c != nullptr && c->IsVisible();
            });
            return answer.value_or(0);
        }
    }
    switch (id) {
        case kWebsiteLink:
            link(software.website_url);
            break;
        case kFeedbackLink:
            link(software.feedback_url);
            break;
        case kQaLink:
            link(software.qa_url);
            break;
        case kCloseButton:
            OnCloseButton();
            break;
        case kMinimiseButton:
            OnMinimize();
            break;
        case kSettingsButton:
            OpenSystemView();
            break;
        case kSystemReturn:
            CloseSystemView();
            break;
        case kDeviceList:
            OpenDevice();
            break;
        case kProfileButton:
            OpenProfileDialog();
            break;
        case kMouseControlPanel:
            if (hooks_.open_mouse_settings) {
                hooks_.open_mouse_settings();
            }
            break;
        case kResetButton:
        case kResetButtonSystem:
        case kResetButtonMouse:
            RunFactoryReset(*this);
            break;
        default:
            break;
    }
    return 1;
}

// ---- helpers the pages use ----

DeviceDatabase& DeviceMainDlg::Store() {
    return core_->db();
}

DUI::Clock& DeviceMainDlg::Clock() {
    return core_->clock();
}

void DeviceMainDlg::QueueTask(int code) {
    if (worker_) {
        worker_->QueueTask(code);
    }
}

void DeviceMainDlg::SetLightMode(int mode) {
    if (core_ != nullptr) {
        core_->commands().SetLightMode(mode);
    }
}

std::wstring DeviceMainDlg::GetText(int id) const {
    return pellora::GetText(id);
}

void DeviceMainDlg::OpenUrl(const std::wstring& url) {
    if (hooks_.open_url) {
        hooks_.open_url(url);
    }
}

void DeviceMainDlg::ReloadTexts() {
    ApplyFrameTexts();
    pages_.ForEach([](Page& page) { page.ReloadTexts(); });
}

void DeviceMainDlg::RememberDpiSelection(int count, int index) {
    if (worker_) {
        worker_->RememberDpiSelection(count, index);
    }
}

void DeviceMainDlg::SetPendingMacroButton(int button) {
    if (worker_) {
        worker_->commands().SetPendingMacroButton(button);
    }
}

DeviceParams DeviceMainDlg::Params() const {
    return worker_ ? worker_->Snapshot().params : DeviceParams{};
}

}  // namespace pellora
