#pragma once
// The numbers the main window is known by: its controls, its tab items, the window messages it
// answers (several of them are sent by other programs or by our own dialogs, so they keep their
// established values) and the language texts of its frame.

#include "tessel/platform/messages.h"

namespace pellora::mainwnd {

// Controls of the frame.
enum ControlId : unsigned {
    kBackground = 30,
    kDevicePicture = 31,
    kBottomBand = 33,
    kLogo = 34,
    kBottomText = 36,
    kCloseButton = 38,
    kMinimiseButton = 39,
    kSettingsButton = 40,
    kBattery = 43,
    kDeviceState = 44,
    kProfileButton = 45,
    kResetButton = 46,
    kTabBackground = 47,
    kTabStrip = 48,
    kHomeContainer = 49,
    kKeyContainer = 50,
    kCustomKeyContainer = 51,
    kDpiContainer = 52,
    kMacroContainer = 53,
    kLightingContainer = 54,
    kMouseContainer = 55,
    kSystemContainer = 56,
    kDeviceList = 57,
    kNoDevicePicture = 58,
    kNoDeviceText = 59,
    kMouseControlPanel = 149,
    kResetButtonSystem = 250,
    kSystemReturn = 273,
    kResetButtonMouse = 277,
    kWebsiteLink = 289,
    kFeedbackLink = 290,
    kQaLink = 291,
};

// Tab items (there is no item 6).
enum TabItem : unsigned {
    kTabHome = 1,
    kTabKeys = 2,
    kTabDpi = 3,
    kTabMacro = 4,
    kTabLighting = 5,
    kTabMouse = 7,
};
inline constexpr int kHomeTabIndex = 0;
inline constexpr int kKeyTabIndex = 1;
inline constexpr int kLightingTabIndex = 4;

// Window messages.
inline constexpr DUI::UINT WM_DEVICECHANGE = 0x0219;
inline constexpr DUI::UINT WM_TRAY_CALLBACK = 1690;
inline constexpr DUI::UINT WM_REMOTE_QUIT = 1691;
inline constexpr DUI::UINT WM_UPDATE_FOUND = 1692;
inline constexpr DUI::UINT WM_UPDATE_PROGRESS = 1694;
inline constexpr DUI::UINT WM_PROFILE_NOTIFY = 1705;
inline constexpr DUI::UINT WM_MACRO_LIST_MENU = 1709;
inline constexpr DUI::UINT WM_MACRO_INSERT_MENU = 1710;
inline constexpr DUI::UINT WM_MACRO_STEP_MENU = 1711;
inline constexpr DUI::UINT WM_RELOAD_TEXTS = 2022;

// WM_COMMAND identifiers.
inline constexpr DUI::WPARAM ID_TRAY_EXIT = 100;
inline constexpr DUI::WPARAM ID_SHOW_ABOUT = 102;
// The only lParam of WM_REMOTE_QUIT that ends the program.
inline constexpr DUI::LPARAM kRemoteQuitCode = 610;
// WM_DEVICECHANGE: arrival and removal of a device interface.
inline constexpr DUI::WPARAM DBT_DEVICEARRIVAL = 0x8000;
inline constexpr DUI::WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
// WM_TRAY_CALLBACK: the pointer message in lParam.
inline constexpr DUI::LPARAM kTrayLeftDown = DUI::WM_LBUTTONDOWN;
inline constexpr DUI::LPARAM kTrayLeftDoubleClick = DUI::WM_LBUTTONDBLCLK;
inline constexpr DUI::LPARAM kTrayRightUp = DUI::WM_RBUTTONUP;
// WM_PROFILE_NOTIFY: what the profile dialog asks for (wParam).
inline constexpr DUI::WPARAM kProfileChosen = 0;
inline constexpr DUI::WPARAM kProfileImport = 1;
inline constexpr DUI::WPARAM kProfileExport = 2;

// Notification code of a click.
inline constexpr unsigned kClicked = 2;

// Language texts of the frame.
enum Text : int {
    kTextCloseTip = 5,
    kTextMinimiseTip = 6,
    kTextSettingsTip = 11,
    kTextExit = 12,
    kTextAbout = 13,
    kTextDeviceVersion = 16,
    kTextVersionCaption = 15,
    kTextNoDeviceState = 50,
    kTextCable = 51,
    kTextReceiver = 52,
    kTextNoDevice = 56,
    kTextNoDeviceOnline = 57,
    kTextProfile = 61,
    kTextTabHome = 71,
    kTextTabKeys = 72,
    kTextTabDpi = 73,
    kTextTabMacro = 74,
    kTextTabLighting = 75,
    kTextTabMouse = 76,
    kTextReset = 558,
    kTextDoctorHint = 800,  // the no-device view's pointer to pellora-cli doctor
    kTextNotice = 576,
    kTextProfileFiles = 721,
    kTextImportProfile = 722,
    kTextExportProfile = 723,
    kTextImportFailed = 724,
    kTextExportFailed = 725,
};

}  // namespace pellora::mainwnd
