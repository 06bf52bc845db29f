// The main window's frame: its controls, tab strip and page containers, their texts and their
// layout.

#include "core/app_core.h"
#include "pages/standard_pages.h"
#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/lists.h"
#include "tessel/controls/static_controls.h"
#include "tessel/core/manager.h"
#include "tessel/widgets/device_widgets.h"

namespace pellora {

using namespace mainwnd;
using DUI::CRect;

namespace {

constexpr DUI::DWORD kFrameTextColour = 0xFFFFFFFF;
constexpr DUI::DWORD kBatteryTextColour = 0xFF3E556D;
constexpr int kFrameFontSize = 14;
constexpr int kNoDeviceFontSize = 20;
// One size is used for the strip height, the item width and each inserted item's size.
constexpr int kTabItemSize = 70;
// Small enough for the longest tab caption of every language to fit the 70-pixel item.
constexpr int kTabFontSize = 10;
constexpr int kResetFontSize = 12;
constexpr int kButtonStates = 4;
constexpr int kStateImageStates = 4;

// Ties a tab item's id to its caption text, its icon and the page container the tab shows.
struct TabDefinition {
    TabItem item;
    Text text;
    const wchar_t* icon;
    ControlId container;
};

// The order here gives the tab indices: home 0, keys 1, lighting 4, matching kHomeTabIndex,
// kKeyTabIndex and kLightingTabIndex. ApplyFrameTexts also sets captions by the same index, so
// reordering breaks both.
constexpr TabDefinition kTabs[] = {
    {kTabHome, kTextTabHome, L"icon/tab_home.png", kHomeContainer},
    {kTabKeys, kTextTabKeys, L"icon/tab_mousekey.png", kKeyContainer},
    {kTabDpi, kTextTabDpi, L"icon/tab_mousedpi.png", kDpiContainer},
    {kTabMacro, kTextTabMacro, L"icon/tab_macro.png", kMacroContainer},
    {kTabLighting, kTextTabLighting, L"icon/tab_light.png", kLightingContainer},
    {kTabMouse, kTextTabMouse, L"icon/tab_mouseset.png", kMouseContainer},
};

// Page containers in their creation order, and whether each starts visible. The custom-key
// panel (51) starts hidden: it belongs to the key page's editing state, not to the frame.
struct ContainerDefinition {
    ControlId id;
    bool visible;
};
// BuildFrame creates these before BuildTabs, which looks each tab's container up through Frame.
constexpr ContainerDefinition kContainers[] = {
    {kDpiContainer, false},       {kLightingContainer, false}, {kKeyContainer, true},
    {kCustomKeyContainer, false}, {kMacroContainer, false},    {kMouseContainer, false},
    {kSystemContainer, false},    {kHomeContainer, true},
};

// A failed Make gives null, and dynamic_cast of null is null, so every setup block below is
// skipped for a control that was not made.
template <class T>
T* As(DUI::MControl* control) {
    return dynamic_cast<T*>(control);
}

}  // namespace

// Only controls that were actually created are entered in frame_, so Frame answers null for failed
// ones. A second Make with the same id replaces the earlier entry.
DUI::MControl* DeviceMainDlg::Make(bool control, const wchar_t* class_name, unsigned id, CRect rect,
                                   bool visible) {
    DUI::MControl* made = control ? CreateControl(class_name, id, rect, L"", visible ? 1 : 0, 1)
                                  : CreateArea(class_name, id, rect, L"", visible ? 1 : 0, 1);
    if (made != nullptr) {
        frame_[id] = made;
    }
    return made;
}

// Gives null for any id that was never made or whose creation failed.
DUI::MControl* DeviceMainDlg::Frame(unsigned id) const {
    const auto it = frame_.find(id);
    return it != frame_.end() ? it->second : nullptr;
}

// The order matters: tabs need the containers built by BuildFrame, pages build into those
// containers, captions need the tab items, and UISize places everything last.
void DeviceMainDlg::InitUI(CRect client) {
    BuildFrame(client);
    BuildTabs();
    BuildPages();
    ApplyFrameTexts();
    UISize(client);
}

void DeviceMainDlg::BuildFrame(CRect client) {
    // Pictures are areas: drawn beneath the controls and never hit, so the caption band
    // under them still drags the window.
    if (auto* bkg = As<DUI::MPicture>(Make(false, L"MPicture", kBackground, client, true))) {
        bkg->SetImage(L"main_bkg.png", 1);
        bkg->SetShowMode(DUI::SHOW_MODE_FRAME, 6);
    }
    // The device picture starts hidden and without an image. UISize places it only once
    // picture_width_ is above 1.
    if (auto* picture =
            As<DUI::MPicture>(Make(false, L"MPicture", kDevicePicture, CRect(), false))) {
        picture->SetShowMode(DUI::SHOW_MODE_STRETCH, 4);
    }
    if (auto* band = As<DUI::MPicture>(Make(false, L"MPicture", kBottomBand, CRect(), true))) {
        band->SetImage(L"img_area_caption.png", 1);
        band->SetShowMode(DUI::SHOW_MODE_FRAME, 10);
    }
    if (auto* text = As<DUI::MText>(Make(true, L"MText", kBottomText, CRect(), true))) {
        text->SetTextColor(kFrameTextColour);
        text->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
    }
    const struct {
        ControlId id;
        const wchar_t* image;
    } caption_buttons[] = {{kCloseButton, L"sysbtn_close.png"},
                           {kMinimiseButton, L"sysbtn_min.png"},
                           {kSettingsButton, L"sysbtn_setting.png"}};
    // The three caption buttons are made with one look: each image is given kButtonStates states
    // and frame size 0.
    for (const auto& b : caption_buttons) {
        if (auto* button =
                As<DUI::CImageButton>(Make(true, L"CImageButton", b.id, CRect(), true))) {
            button->SetImage(b.image, kButtonStates);
            button->SetFrameSize(0);
        }
    }
    // Kept as a typed pointer for PlaceBattery. It starts hidden, and it shares its battery images
    // with the device list's entries.
    battery_ = As<DUI::BatteryCtrl>(Make(true, L"BatteryCtrl", kBattery, CRect(), false));
    if (battery_ != nullptr) {
        battery_->SetImage(L"icon/icon_battery_bkg.png");
        battery_->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
        battery_->SetTextColor(kBatteryTextColour);
        battery_->AddMTimer();
    }
    state_ = As<DUI::CDeviceState>(Make(true, L"CDeviceState", kDeviceState, CRect(), true));
    if (state_ != nullptr) {
        state_->SetImage(L"img_area.png", kStateImageStates);
        state_->SetFontWidth(kFrameFontSize);
        state_->SetTextColor(kFrameTextColour);
    }
    if (auto* profile =
            As<DUI::CIconButton>(Make(true, L"CIconButton", kProfileButton, CRect(), false))) {
        profile->SetImage(L"img_button.png", kButtonStates);
        profile->SetIconImage(L"icon/icon_arrow_up.png", 1);
        profile->SetTextRect(CRect(0, 0, 130, 26), CRect(110, 12, 124, 24));
        profile->SetFontWidth(kFrameFontSize);
    }
    if (auto* reset = As<DUI::MButton>(Make(true, L"MButton", kResetButton, CRect(), false))) {
        reset->SetImage(L"img_button.png", kButtonStates);
        reset->SetFontWidth(kResetFontSize);
    }
    // Each container is created with the start visibility given in kContainers.
    for (const ContainerDefinition& c : kContainers) {
        Make(true, L"MTabLayout", c.id, CRect(), c.visible);
    }
    if (auto* strip_bkg =
            As<DUI::MPicture>(Make(false, L"MPicture", kTabBackground, CRect(), false))) {
        strip_bkg->SetImage(L"img_tab_bkg.png", 1);
        strip_bkg->SetShowMode(DUI::SHOW_MODE_FRAME, 12);
    }
    // tabs_ stays null when the strip cannot be made, and BuildTabs then does nothing.
    tabs_ = As<DUI::MTabCtrl>(Make(true, L"MTabCtrl", kTabStrip, CRect(), false));
    if (auto* logo = As<DUI::MPicture>(Make(false, L"MPicture", kLogo, CRect(), true))) {
        logo->SetImage(L"logo.png", 1);
    }
    device_list_ = As<DUI::CDeviceList>(Make(true, L"CDeviceList", kDeviceList, CRect(), false));
    if (device_list_ != nullptr) {
        device_list_->SetImage(L"area_device.png", 1);
        device_list_->SetBatteryBkg(L"icon/icon_battery_bkg.png");
        device_list_->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
        device_list_->SetDevModeImage(L"device_mode.png");
        // One list entry per catalogue mouse, in catalogue order.
        for (const DeviceEntry& mouse : core_->catalog().mice) {
            device_list_->AddDevice(mouse.name.c_str(), mouse.device_type, mouse.image.c_str());
        }
    }
    // Unlike the other pictures, this panel is created as a control, not as an area.
    if (auto* panel =
            As<DUI::MPicture>(Make(true, L"MPicture", kNoDevicePicture, CRect(), false))) {
        panel->SetImage(L"img_area3.png", 1);
        panel->SetShowMode(DUI::SHOW_MODE_FRAME, 10);
    }
    if (auto* text = As<DUI::MText>(Make(true, L"MText", kNoDeviceText, CRect(), false))) {
        text->SetFontWidth(kNoDeviceFontSize);
        text->SetTextColor(kFrameTextColour);
        text->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
    // A first caption band across the full width. UISize replaces it with the laid-out caption
    // rect.
    SetCaptionRect(CRect(0, 0, client.Width(), kCaptionBandHeight));
    EnableWndDrag(1);
}

void DeviceMainDlg::BuildTabs() {
    if (tabs_ == nullptr) {
        return;
    }
    tabs_->SetImage(L"img_tabitem_bkg.png", 3);
    tabs_->SetTabType(DUI::TAB_VERTICAL);
    tabs_->SetTabCtrlHeight(kTabItemSize);
    tabs_->SetItemWidth(kTabItemSize);
    tabs_->SetTextColor(kFrameTextColour);
    tabs_->SetFontWidth(kTabFontSize);
    for (const TabDefinition& t : kTabs) {
        // An item whose container was not made gets a null page.
        tabs_->InsertItem(t.item, L"", t.icon, Frame(t.container), 3, kTabItemSize);
    }
    SelectTab(kHomeTabIndex);
    // Set directly so View reports home at once. When SelectTab changes the selection, OnTabChange
    // only runs later, when the strip reports the change.
    current_tab_ = kTabHome;
}

void DeviceMainDlg::BuildPages() {
    AddStandardPages(pages_);
    // A page whose container is missing is neither built nor, in UISize, laid out.
    pages_.ForEach([&](Page& page) {
        if (DUI::MControl* container = Frame(page.ContainerId())) {
            page.Build(*this, *container);
        }
    });
}

void DeviceMainDlg::ApplyFrameTexts() {
    const auto text = [&](int id) { return GetText(id); };
    if (auto* b = Frame(kCloseButton)) {
        b->SetTooltip(text(kTextCloseTip).c_str());
    }
    if (auto* b = Frame(kMinimiseButton)) {
        b->SetTooltip(text(kTextMinimiseTip).c_str());
    }
    if (auto* b = Frame(kSettingsButton)) {
        b->SetTooltip(text(kTextSettingsTip).c_str());
    }
    if (state_ != nullptr) {
        // state_text_ is the text id last set by SetStateText, so the state caption is looked up
        // again in the current language.
        state_->SetCaption(text(state_text_).c_str());
    }
    if (auto* reset = As<DUI::MControlFont>(Frame(kResetButton))) {
        reset->SetTitle(text(kTextReset).c_str());
    }
    if (auto* no_device = As<DUI::MControlFont>(Frame(kNoDeviceText))) {
        no_device->SetTitle(text(kTextNoDevice).c_str());
    }
    if (device_list_ != nullptr) {
        device_list_->SetVersionDesc(text(kTextVersionCaption).c_str());
    }
    if (tabs_ != nullptr) {
        // Caption i goes to item i, which holds only while items are inserted in kTabs order.
        for (int i = 0; i < static_cast<int>(std::size(kTabs)); ++i) {
            tabs_->SetItemText(i, text(kTabs[i].text).c_str());
        }
    }
}

void DeviceMainDlg::UISize(CRect client) {
    if (Frame(kLogo) == nullptr) {
        return;
    }
    // Used when the logo image is not loaded: a 180 by 40 logo.
    int logo_width = 180;
    int logo_height = 40;
    if (auto* logo = As<DUI::MPicture>(Frame(kLogo)); logo && logo->Picture().Loaded()) {
        logo_width = logo->Picture().FrameWidth();
        logo_height = logo->Picture().FrameHeight();
    }
    // layout_ is kept because PlaceBattery reads its battery and state rects later.
    layout_ = LayoutFrame(client, picture_width_, picture_height_, logo_width, logo_height);
    const FrameLayout& f = layout_;
    // The tab background takes the strip's rect, and five page containers share f.pages; home,
    // custom-key and system have their own rects.
    const struct {
        unsigned id;
        CRect rect;
    } placed[] = {
        {kBackground, f.background},   {kBottomBand, f.bottom_band},
        {kCloseButton, f.close},       {kMinimiseButton, f.minimise},
        {kSettingsButton, f.settings}, {kLogo, f.logo},
        {kBottomText, f.bottom_text},  {kDeviceState, f.state},
        {kBattery, f.battery},         {kProfileButton, f.profile},
        {kResetButton, f.reset},       {kTabStrip, f.tab_strip},
        {kTabBackground, f.tab_strip}, {kKeyContainer, f.pages},
        {kDpiContainer, f.pages},      {kMacroContainer, f.pages},
        {kLightingContainer, f.pages}, {kMouseContainer, f.pages},
        {kHomeContainer, f.home},      {kCustomKeyContainer, f.custom_key},
        {kSystemContainer, f.system},  {kNoDevicePicture, f.no_device},
        {kNoDeviceText, f.no_device},
    };
    for (const auto& p : placed) {
        if (DUI::MControl* c = Frame(p.id)) {
            c->SetRect(p.rect);
        }
    }
    // A device picture with no known width (1 or less) keeps its previous rect.
    if (DUI::MControl* picture = Frame(kDevicePicture); picture && picture_width_ > 1) {
        picture->SetRect(f.device_picture);
    }
    if (device_list_ != nullptr) {
        device_list_->SetRect(f.device_list);
    }
    if (tabs_ != nullptr) {
        tabs_->RefreshItems();
    }
    // The table above put the battery at its unshifted rect. PlaceBattery must run after it to
    // push the gauge past the state label.
    PlaceBattery();
    SetCaptionRect(f.caption);
    // Each page is laid out within its container's newly set rect, with the layout's scale.
    pages_.ForEach([&](Page& page) {
        if (DUI::MControl* container = Frame(page.ContainerId())) {
            page.Layout(container->GetRect(), f.scale);
        }
    });
}

}  // namespace pellora
