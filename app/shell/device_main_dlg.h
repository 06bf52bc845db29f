#pragma once
// The program's only top-level window: the frame (caption buttons, connection state, battery,
// profile button), the tab strip with the page containers, the home view with the device list,
// and the system settings view. It owns the device worker, shows what the worker reports, and
// hands the user's changes to it as task codes.
//
// Threads: the worker calls the DeviceWorkerView operations on its own thread. Those that only
// change the device list go straight to the list (it locks itself, and the worker's refresh
// needs its answers at once); everything else is posted to the window thread through the
// toolkit's PostCallback and runs there. Nothing the worker calls waits for the window.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "device/hotplug.h"
#include "device/worker/device_worker.h"
#include "device/worker/worker_view.h"
#include "files/device_catalog.h"
#include "files/device_description.h"
#include "pages/page_host.h"
#include "pages/page_router.h"
#include "shell/frame_layout.h"
#include "tessel/core/mdialog.h"
#include "update/firmware_version.h"
#include "update/version_checker.h"

namespace DUI {
class BatteryCtrl;
class CDeviceList;
class CDeviceState;
class MTabCtrl;
class MenuWnd;
}  // namespace DUI

namespace pellora {

class AppCore;
class DeviceDatabase;
class DPIMsgDlg;
class SaveWaitDlg;
class CUIMessageBox;
class DpiPage;
class MacroPage;
class UpdateTipDlg;
struct FetchResult;

// What the window asks of the program around it. Every member may be left empty (tests, and a
// desktop without a tray).
struct ShellHooks {
    // The window finished initialising: a second start may now find it.
    std::function<void()> window_ready;
    // Shows the tray icon; false when no tray host takes it.
    std::function<bool()> add_tray;
    // Removes the tray icon (the tray makes repeated calls harmless).
    std::function<void()> remove_tray;
    // True while a tray host shows our icon, so hiding the window leaves a way back.
    std::function<bool()> tray_visible;
    std::function<void(const std::wstring& url)> open_url;
    // Opens the desktop's own mouse settings (pointer speed and the like).
    std::function<void()> open_mouse_settings;
    // Answers questions in place of the modal message box (tests).
    std::function<int(const std::wstring& text, const std::wstring& title, int style)> message_box;
    // The desktop's file chooser. It may answer later (on any thread); `parent` is the window's
    // X11 id when it has one, else 0.
    std::function<void(const FileRequest& request, unsigned long parent, FileChosen done)>
        choose_file;
    // Ends the program with the code once the window has done its part (see EndProgram).
    std::function<void(int code)> end_program;
};

enum class FrameView { kHome, kDevice, kSystem };

class DeviceMainDlg : public DUI::MDialog,
                      public DeviceWorkerView,
                      public ModelDescriptionTarget,
                      public PageHost {
  public:
    // How long ending the program waits for the worker to send what is queued.
    static constexpr std::chrono::milliseconds kFinishQueueWait{2000};
    // How long a tear-down waits for the worker's thread.
    static constexpr std::chrono::milliseconds kWorkerStopWait{1000};

    explicit DeviceMainDlg(ShellHooks hooks);
    ~DeviceMainDlg() override;

    // The device side the window works on. The core is built with this window as its worker's
    // view, so the window exists first; attach the assembled core before creating the window.
    void AttachCore(AppCore& core);
    // Where the version check asks (config.xml's update_base until changed here).
    void SetUpdateBase(const std::wstring& base) { update_base_ = base; }
    // Creates the native window (title = application name) at the frame's size, centred.
    bool CreateMainWindow();

    // ---- MDialog ----
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override;
    // Keys go to the key page's capture field while it captures.
    int PreTranslateMessage(DUI::MSG* msg) override;
    int OnInitDialog() override;
    void InitUI(DUI::CRect client) override;
    void UISize(DUI::CRect client) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    long OnNcActivate(int) override { return 0; }
    long OnTimer(unsigned) override { return 0; }
    // Tear-down: stops the worker, removes the tray icon, destroys the window.
    virtual void CloseMainWindow();

    // ---- the pages' helpers (PageHost) ----
    DeviceDatabase& Store() override;
    int ActiveProfile() const override { return active_profile_; }
    void QueueTask(int code) override;
    void ShowSaveTip() override;
    int ShowMessageBox(const std::wstring& text, const std::wstring& title, int style) override;
    void ChooseFile(const FileRequest& request, FileChosen done) override;
    std::wstring GetText(int id) const override;
    DUI::Clock& Clock() override;
    void OpenUrl(const std::wstring& url) override;
    float Scale() const override { return layout_.scale; }
    DeviceParams Params() const override;
    void RememberDpiSelection(int count, int index) override;
    DUI::MControl* FrameControl(unsigned id) const override { return Frame(id); }
    void ShowDpiTip(int dpi) override;
    void SetPendingMacroButton(int button) override;
    bool DeviceOnline() const override { return device_online_; }
    void SetLightMode(int mode) override;
    void ReloadTexts() override;
    void CheckForUpdates() override;
    void OfferUpdate() override;

    // Closes the pop-up windows that belong to a state about to change.
    void CloseTransientWindows();
    // A device interface came or went (any thread): handed to the worker on the window thread.
    void PostDeviceChange(const DeviceBroadcast& broadcast, int event);
    // Ends the program as the tray's Exit does (signals, remote quit).
    void RequestEnd() { EndProgram(0); }
    // True while a tray host shows the program's icon.
    bool TrayVisible() const { return hooks_.tray_visible && hooks_.tray_visible(); }
    // The tray's menu at a screen point (the tray host asked for it there).
    void ShowTrayMenuAt(DUI::POINT point);
    // A tray host came or went. Without one a hidden window could not be reached again, so it
    // comes back minimised.
    void TrayHostChanged(bool has_host);
    // The start asked for a hidden window but no tray host was known yet, so it started
    // minimised: a host that appears while it is still minimised hides it, as asked.
    void HideWhenTrayAppears() { hide_when_tray_appears_ = true; }
    // Brings the window forward (tray click, second start).
    void ShowFromTray();
    // Shows the named view: "home", or a page name of standard_pages.h. False for an unknown
    // name, or a page the current model does not have.
    bool ShowNamedView(const std::string& name);

    // ---- state, for the program and the tests ----
    FrameView View() const;
    int CurrentTab() const { return current_tab_; }
    int LastPageTab() const { return last_page_tab_; }
    int CurrentDevice() const { return current_device_; }
    bool DevicePresent() const { return device_present_; }
    int StateText() const { return state_text_; }
    bool EndRequested() const { return end_requested_; }
    int TransientCloses() const { return transient_closes_; }
    // How many choices in the device list the worker has carried out.
    int DevicesOpened() const { return devices_opened_; }
    bool AnimationsRunning() const { return animation_timer_ != 0; }
    const FrameLayout& Layout() const { return layout_; }
    DeviceWorker* Worker() { return worker_; }
    PageRouter& Pages() { return pages_; }
    // Runs fn on the window thread (any thread may ask; it never waits).
    void RunOnWindowThread(std::function<void()> fn) { PostToWindow(std::move(fn)); }
    const FirmwareStatus& Firmware() const { return firmware_; }
    UpdateTipDlg* UpdateTip() const { return update_tip_.get(); }
    bool VersionCheckRunning() const { return version_checker_.Running(); }
    DUI::CDeviceList* DeviceList() const { return device_list_; }
    DUI::MTabCtrl* TabStrip() const { return tabs_; }
    SaveWaitDlg* SavePopup() const { return save_tip_.get(); }
    DPIMsgDlg* DpiPopup() const { return dpi_popup_.get(); }
    bool ShowsDpiTips() const { return show_dpi_tips_; }
    bool ChoosingFile() const { return choosing_file_; }
    DpiPage* DpiPageShown() const;
    // The macro page, which records through the window's raw input.
    MacroPage* Macros() const;
    // Visible and (for the tab strip) showing its items.
    bool IsShown(unsigned id);

    // ---- DeviceWorkerView (worker thread) ----
    void SetBatteryInfo(int level, int charge_state) override;
    void SetDeviceBattery(int device_type, int charge_state, int level) override;
    void SetAllDeviceState(int state) override;
    void SetDeviceState(int device_type, int mode, int online) override;
    void SetDeviceVersion(int device_type, int release_number) override;
    int GetOnlineDevCount() override;
    void SetSelectDevice(int device_type) override;
    int GetSelectDevice() override;
    void ShowLinkCaption(int text_id) override;
    void RefreshFinished(const RefreshOutcome& outcome) override;
    void DeviceOpened(int device_type, int link_kind) override;
    void ShowFirmwareVersion(int release_number) override;
    void ClearFirmwareVersion() override;
    void ApplyModel(const LoadedModel& model) override;
    void RefreshPages(bool lighting) override;
    void SetDpiSliderRange(int positions, const std::wstring& max_label,
                           const std::wstring& min_label) override;
    void ShowDpiCount(int count) override;
    void ShowDpiLevel(int index, int dpi) override;
    // Posted to the window, which shows it when the model has the pop-up (ShowDpiTip).
    void ShowDpiPopup(int dpi) override;
    void ClosePopups() override;
    void ShowLinkLost() override;
    void ShowNoDeviceControls(bool no_device) override;
    void StopMacroRecorder() override;
    bool ConfirmUpdateDialog() override;
    void StartVersionCheck() override;

    // ---- ModelDescriptionTarget (window thread) ----
    void SetMousePicture(const std::wstring& picture) override;
    void SetLightingPage(bool shown) override;
    void SetCustomSwitches(const CustomSwitches& switches) override;
    void SetFirmwareUrl(const std::wstring& url) override;
    void ClearKeys() override {}
    void AddKey(const ButtonDefinition&, const std::wstring&, const std::wstring&) override {}
    void AddFactoryKey(const KeyRecord&) override {}
    void KeysAdded() override {}
    void SetLightEffects(const std::array<bool, kLightEffectCount>&) override {}

    // The end of a device refresh: devices found or not, and how the current one is linked
    // (0 cable, 1 receiver, -1 not connected).
    void ShowRefreshOutcome(bool devices_present, int link_kind);

  private:
    // Frame construction (main_window_frame.cpp).
    DUI::MControl* Make(bool control, const wchar_t* class_name, unsigned id, DUI::CRect rect,
                        bool visible);
    // A control of the frame by its identifier (the pages may reuse the frame's numbers for
    // their own controls, so the frame keeps its own index).
    DUI::MControl* Frame(unsigned id) const;
    void BuildFrame(DUI::CRect client);
    void BuildTabs();
    void BuildPages();
    void ApplyFrameTexts();

    // Views (main_window_views.cpp).
    void ShowHomeView(bool no_device);
    void OnTabChange(int index);
    void OpenDevice();
    void OpenSystemView();
    void CloseSystemView();
    void SelectTab(int index);
    int UsablePageTab(int index) const;
    void SetStateText(int text_id);
    void PlaceBattery();
    void Show(unsigned id, bool shown);
    void ShowTabStrip(bool shown);
    void ShowPageContainer(unsigned container);

    // Window messages (device_main_dlg.cpp).
    void OnCloseButton();
    void OnTrayCallback(long mouse_message);
    void OnProfileNotify(unsigned kind, long profile);

    // Dialogs (main_window_dialogs.cpp).
    void CreatePopups();
    void DestroyPopups();
    void OpenProfileDialog();
    void ShowAbout();
    void ImportProfileFile(int profile);
    void ExportProfileFile(int profile);
    void SwitchProfile(int profile);
    void ShowProfileName();
    void OnDeviceChange(const DeviceBroadcast& broadcast, int event);
    void EndProgram(int code);
    void UpdateAnimationTimer();
    void PostToWindow(std::function<void()> fn);

    // Firmware version and update (main_window_update.cpp).
    void OnVersionAnswer(const FetchResult& result);
    void OnUpdateFound();
    void OnUpdateTipClosed();
    void OpenFirmwarePage();
    void ShowFirmwareStatus();
    void StopUpdateWork();

    AppCore* core_ = nullptr;
    ShellHooks hooks_;
    PageRouter pages_;
    // The core's worker, started by the window's initialisation.
    DeviceWorker* worker_ = nullptr;
    FrameLayout layout_;

    std::map<unsigned, DUI::MControl*> frame_;
    DUI::CDeviceList* device_list_ = nullptr;
    DUI::MTabCtrl* tabs_ = nullptr;
    DUI::BatteryCtrl* battery_ = nullptr;
    DUI::CDeviceState* state_ = nullptr;

    int current_tab_ = 1;
    int last_page_tab_ = 1;
    int current_device_ = 0;
    int active_profile_ = 0;
    int state_text_ = 50;
    bool device_present_ = false;
    bool device_online_ = false;
    bool system_open_ = false;
    bool home_shows_devices_ = false;
    bool show_save_tip_ = false;
    bool end_requested_ = false;
    int picture_width_ = 0;
    int picture_height_ = 0;
    std::wstring firmware_url_;
    int transient_closes_ = 0;
    int devices_opened_ = 0;
    unsigned animation_timer_ = 0;
    // The battery reports charging: its gauge animates.
    bool battery_charging_ = false;
    bool hide_when_tray_appears_ = false;
    std::unique_ptr<DUI::Image> icon_;
    bool show_dpi_tips_ = false;
    bool choosing_file_ = false;
    std::unique_ptr<SaveWaitDlg> save_tip_;
    std::unique_ptr<DPIMsgDlg> dpi_popup_;
    // The open message box and profile dialog, closed with the other transient windows.
    CUIMessageBox* open_box_ = nullptr;
    DUI::MDialog* open_profile_dlg_ = nullptr;
    DUI::MDialog* open_about_ = nullptr;

    FirmwareStatus firmware_;
    std::wstring update_base_;
    VersionChecker version_checker_;
    std::unique_ptr<UpdateTipDlg> update_tip_;
    // The open update dialog's window, for the worker's task 27.
    std::atomic<DUI::HWND> update_tip_window_{nullptr};
    // Each newer version is offered once per run by the check itself.
    std::set<std::wstring> offered_versions_;
    bool offer_open_ = false;
};

}  // namespace pellora
