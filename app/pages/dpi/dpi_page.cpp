/*
 * Builds the DPI page's controls, lays them out on an unscaled grid scaled by s, and fills them
 * from the active profile through Config and Store. OnMessage routes each notification by control
 * id to a handler. Each handler stores the new value and then calls Send, which queues a worker
 * task and shows the saving pop-up. SetSliderRange, ShowCount and ShowLevel take the worker's news
 * and update controls without sending anything. selected_ and count_ mirror the level card's
 * selection and count, which are also passed to the host through RememberDpiSelection. Build sets
 * host_ and container_, which the other methods need.
 */
#include "pages/dpi/dpi_page.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "device/commands/device_params.h"
#include "device/commands/encodings.h"
#include "device/worker/task_codes.h"
#include "device/worker/worker_view.h"
#include "files/device_description.h"
#include "pages/dpi/dpi_scale.h"
#include "pages/page_controls.h"
#include "pages/page_host.h"
#include "pages/profile_config.h"
#include "pages/standard_pages.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/controls/static_controls.h"
#include "tessel/widgets/dpi_widgets.h"

namespace pellora {

using DUI::CRect;

namespace {

// The count box offers 1 to kMaxLevels, and RebuildLevels clamps to the same range.
constexpr int kMaxLevels = 6;
constexpr int kStoredLevels = 7;
// OnResponseTyped keeps the response time between 0 and this many.
constexpr int kResponseMaximum = 20;
// What the message box answers for cancel.
constexpr int kCancelAnswer = 2;
// Passed to ShowMessageBox; only the cancel answer is tested.
constexpr int kQuestionStyle = 4;
// Notification codes.
constexpr unsigned kPressed = 1;
// Sent while the slider thumb is dragged; a release arrives as kControlClicked.
constexpr unsigned kSliderMoving = 8;
// Sent by an inline edit (a level card or the response box) when it closes.
constexpr unsigned kEditClosed = 29;

// Language texts.
enum Text : int {
    // Ids passed to host_->GetText for the current language's strings.
    kTextSensitivity = 250,
    kTextActiveLevels = 251,
    kTextApply = 252,
    kTextRestoreDpiQuestion = 253,
    kTextLiftOff = 256,
    kTextRestoreDpi = 258,
    kTextLevels = 501,
    kTextReportRate = 506,
    kTextRipple = 510,
    kTextAngleSnap = 512,
    kTextMotionSync = 514,
    kTextResponse = 516,
    kTextPower = 518,
    kTextSleepAfter = 519,
    kTextWake = 521,
    kTextLightOff = 523,
    kTextSensorOptions = 535,
    kTextMinutes = 537,
    kTextRestoreRate = 255,
    kTextPointerTitle = 726,
    kTextPointerText = 727,
    kTextPointerButton = 728,
};

// The levels a new page shows before the store is read.
constexpr struct {
    int dpi;
    int colour;
} kInitialLevels[] = {{800, 0x0009F1},  {1600, 0xEF6B00}, {2400, 0x4CF500},
                      {3200, 0x20A3FF}, {6400, 0xFFFF00}, {10000, 0xC9018F}};

// hz becomes the "NHz" label and, through ReportRateCode, the item's key; colour is the item's
// colour.
struct RateItem {
    int hz;
    int colour;
};
constexpr RateItem kRates[] = {{125, 0x0108F1},  {250, 0xED6B00},  {500, 0x4DF600},
                               {1000, 0x20A3FF}, {2000, 0xC9012B}, {4000, 0xFFFF00},
                               {8000, 0xFFFFFF}};

// Each sleep item's data is its number of minutes, and its label is that number plus the minutes
// word.
constexpr int kSleepMinutes[] = {1, 2, 3, 5, 6, 10, 20, 30};

// Sensor option bits of `sensor_flag`, one per box.
constexpr int kSensorBits[] = {4, 8, 16};
// Parallel to kSensorBits and to the ids kRipple..kMotionSync: index i is box sensor_[i].
constexpr int kSensorTexts[] = {kTextRipple, kTextAngleSnap, kTextMotionSync};

// Before a device reports its sensor: steps of 50 from 50 up to 26000.
constexpr int kDefaultPositions = 520;

constexpr int kTitleFont = 16;
constexpr int kTextFont = 14;
// Both lift-off radio buttons are given this one group name.
constexpr const wchar_t* kLiftGroup = L"IDC_PER_STC_LOD";

// n is the zero-based level: LevelKey(2, L"_value") gives "dpi_group2_value".
std::wstring LevelKey(int n, const wchar_t* suffix) {
    return L"dpi_group" + std::to_wstring(n) + suffix;
}

// A typed number: the digits with an optional sign; nullopt for anything else.
std::optional<int> ParseNumber(const std::wstring& text) {
    // wcstol skips leading white space, so " 800" parses, but "800 " and "12abc" fail because end
    // does not reach the terminator.
    if (text.empty()) {
        return std::nullopt;
    }
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != L'\0') {
        return std::nullopt;
    }
    // The clamp keeps the long-to-int cast in range: "99999999" becomes 1000000.
    return static_cast<int>(std::clamp<long>(value, -1000000, 1000000));
}

}  // namespace

DpiPage::DpiPage() : Page(kPageDpi, kContainer, {{115, 148}}) {}

DeviceDatabase& DpiPage::Db() {
    return host_->Store();
}

int DpiPage::Profile() const {
    return host_->ActiveProfile();
}

int DpiPage::Config(const std::wstring& key, int fallback) {
    return ConfigInt(Db(), Profile(), key, fallback);
}

void DpiPage::Store(const std::wstring& key, int value) {
    StoreInt(Db(), Profile(), key, value);
}

// Every user change ends here: the task is queued first, then the pop-up is shown or kept.
void DpiPage::Send(int task) {
    host_->QueueTask(task);
    host_->ShowSaveTip();
}

int DpiPage::SensorCode() const {
    return host_->Params().sensor_code;
}

// ---- building ----

void DpiPage::Build(PageHost& host, DUI::MControl& container) {
    // Kept for every later call; ReloadFromStore, ReloadTexts and OnMessage return early while
    // these are unset.
    host_ = &host;
    container_ = &container;
    background_ = MakeIn<DUI::MPicture>(container, L"MPicture", kBackground);
    if (background_ != nullptr) {
        background_->SetImage(L"img_area_bkg.png", 1);
        background_->SetShowMode(DUI::SHOW_MODE_FRAME, 10);
    }
    // Makes a white label, left-aligned and vertically centred, in the given size.
    const auto text = [&](unsigned id, int size) {
        if (auto* t = MakeIn<DUI::MText>(container, L"MText", id)) {
            t->SetFontWidth(size);
            t->SetTextColor(0xFFFFFFFF);
            t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
        }
    };
    for (const unsigned id : {kLevelsTitle, kRateTitle, kLiftTitle, kSensorTitle, kPowerTitle}) {
        text(id, kTitleFont);
    }
    for (const unsigned id : {kSensitivityLabel, kCountLabel, kSleepLabel, kResponseLabel}) {
        text(id, kTextFont);
    }
    for (const unsigned id : {kReset, kRateReset}) {
        if (auto* b = MakeIn<DUI::CImageButton>(container, L"CImageButton", id)) {
            b->SetImage(L"btn_reset.png", kButtonImageStates);
            b->SetFrameSize(0);
        }
    }
    // Six default cards are shown until ReloadFromStore rebuilds them from the store.
    levels_ = MakeIn<DUI::DPIControl>(container, L"DPIControl", kLevels);
    if (levels_ != nullptr) {
        for (const auto& level : kInitialLevels) {
            levels_->AddItem(level.dpi, level.colour);
        }
    }
    slider_ = MakeIn<DUI::DPISlider>(container, L"DPISlider", kSlider);
    if (slider_ != nullptr) {
        slider_->SetImage(L"img_dpi_bar.png", kButtonImageStates);
        // A default range until the worker reports the sensor through SetSliderRange.
        SetSliderRange(kDefaultPositions, L"26000", L"50");
    }
    if (auto* apply = MakeIn<DUI::MButton>(container, L"MButton", kApply)) {
        apply->SetImage(L"img_button.png", kButtonImageStates);
        apply->SetFontWidth(kTextFont);
    }
    count_box_ = MakeIn<DUI::MComboBox>(container, L"MComboBox", kCount);
    if (count_box_ != nullptr) {
        count_box_->SetBackImage(L"img_combobox.png");
        for (int n = 1; n <= kMaxLevels; ++n) {
            // Each item's data equals its number, so GetCurData gives the count directly.
            count_box_->AddItem(std::to_wstring(n).c_str(), n);
        }
    }
    rate_ = MakeIn<DUI::ReporteCtrl>(container, L"ReporteCtrl", kRate);
    const wchar_t* lift_names[] = {L"1.0mm", L"2.0mm"};
    for (int i = 0; i < 2; ++i) {
        // The ids are kLift1 and kLift1 + 1, which is kLift2; button i stands for stored height i
        // + 1.
        lift_[i] = MakeIn<DUI::CRadioButton>(container, L"CRadioButton", kLift1 + i, lift_names[i]);
        if (lift_[i] != nullptr) {
            lift_[i]->SetGroupName(kLiftGroup);
            lift_[i]->SetImage(L"btn_radiobox.png", 8);
            lift_[i]->SetFontWidth(kTextFont);
        }
    }
    // These ids are consecutive, which ReloadTexts relies on when it uses kRipple + i.
    const unsigned sensor_ids[] = {kRipple, kAngleSnap, kMotionSync};
    for (int i = 0; i < 3; ++i) {
        sensor_[i] = MakeIn<DUI::CCheckButton>(container, L"CCheckButton", sensor_ids[i]);
    }
    wake_ = MakeIn<DUI::CCheckButton>(container, L"CCheckButton", kWake);
    light_off_ = MakeIn<DUI::CCheckButton>(container, L"CCheckButton", kLightOff);
    for (DUI::CCheckButton* box : {sensor_[0], sensor_[1], sensor_[2], wake_, light_off_}) {
        if (box != nullptr) {
            box->SetImage(L"btn_checkbox.png", 8);
            box->SetFontWidth(kTextFont);
        }
    }
    response_ = MakeIn<DUI::NumberEdit>(container, L"NumberEdit", kResponse);
    if (response_ != nullptr) {
        response_->SetImage(L"img_edit.png", kEditImageStates);
        response_->SetEditFont(L"", kTextFont, 0);
        if (DUI::MEdit* edit = response_->GetEdit()) {
            edit->SetTextColor(0xFFFFFFFF);
        }
    }
    sleep_ = MakeIn<DUI::MComboBox>(container, L"MComboBox", kSleep);
    if (sleep_ != nullptr) {
        sleep_->SetBackImage(L"img_combobox.png");
    }
    BuildPointerSettings();
    ReloadTexts();
}

void DpiPage::BuildPointerSettings() {
    // Without the mouse-settings container nothing is added, and the text and layout code, which
    // look these controls up by id, skip them.
    DUI::MControl* mouse = host_->FrameControl(kMouseContainer);
    if (mouse == nullptr) {
        return;
    }
    for (const unsigned id : {kPointerTitle, kPointerText}) {
        if (auto* t = MakeIn<DUI::MText>(*mouse, L"MText", id)) {
            t->SetFontWidth(id == kPointerTitle ? kTitleFont : kTextFont);
            t->SetTextColor(0xFFFFFFFF);
            t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
        }
    }
    if (auto* b = MakeIn<DUI::MButton>(*mouse, L"MButton", kPointerButton)) {
        b->SetImage(L"img_button.png", kButtonImageStates);
        b->SetFontWidth(kTextFont);
    }
}

void DpiPage::ReloadTexts() {
    if (container_ == nullptr) {
        return;
    }
    const auto set = [&](DUI::MControl* parent, unsigned id, const std::wstring& text) {
        if (parent == nullptr) {
            return;
        }
        // Controls that are missing, or are not an MControlFont, are skipped.
        if (auto* c = dynamic_cast<DUI::MControlFont*>(parent->GetControl(id))) {
            c->SetTitle(text.c_str());
        }
    };
    const auto t = [&](int id) { return host_->GetText(id); };
    set(container_, kLevelsTitle, t(kTextLevels));
    set(container_, kSensitivityLabel, t(kTextSensitivity));
    set(container_, kCountLabel, t(kTextActiveLevels));
    set(container_, kApply, t(kTextApply));
    set(container_, kRateTitle, t(kTextReportRate));
    set(container_, kLiftTitle, t(kTextLiftOff));
    set(container_, kSensorTitle, t(kTextSensorOptions));
    set(container_, kPowerTitle, t(kTextPower));
    set(container_, kSleepLabel, t(kTextSleepAfter));
    set(container_, kResponseLabel, t(kTextResponse));
    for (int i = 0; i < 3; ++i) {
        set(container_, kRipple + i, t(kSensorTexts[i]));
    }
    set(container_, kWake, t(kTextWake));
    set(container_, kLightOff, t(kTextLightOff));
    if (DUI::MControl* reset = container_->GetControl(kReset)) {
        reset->SetTooltip(t(kTextRestoreDpi).c_str());
    }
    if (DUI::MControl* reset = container_->GetControl(kRateReset)) {
        reset->SetTooltip(t(kTextRestoreRate).c_str());
    }
    if (sleep_ != nullptr) {
        // The list is rebuilt with the new minutes word, and the old choice is selected again by
        // its data: 5 minutes stays chosen after a language change.
        const long chosen = sleep_->GetCurData();
        sleep_->DelAllItems();
        wchar_t item[64];
        for (const int minutes : kSleepMinutes) {
            std::swprintf(item, std::size(item), L"%d %ls", minutes, t(kTextMinutes).c_str());
            sleep_->AddItem(item, minutes);
        }
        sleep_->SelectData(chosen);
    }
    DUI::MControl* mouse = host_->FrameControl(kMouseContainer);
    set(mouse, kPointerTitle, t(kTextPointerTitle));
    set(mouse, kPointerText, t(kTextPointerText));
    set(mouse, kPointerButton, t(kTextPointerButton));
}

// Each rect is given in unscaled page coordinates from the container's top-left and passed to
// Place with the scale; null controls are skipped.
void DpiPage::Layout(CRect container, float s) {
    const DUI::CPoint o(container.left, container.top);
    const struct {
        DUI::MControl* control;
        CRect rect;
    } placed[] = {
        {background_, CRect(container)},
        {container_->GetControl(kLevelsTitle), Place(o, s, 20, 10, 600, 40)},
        {container_->GetControl(kReset), Place(o, s, 650, 13, 674, 37)},
        {levels_, Place(o, s, 14, 46, 674, 136)},
        {container_->GetControl(kSensitivityLabel), Place(o, s, 20, 148, 300, 174)},
        {slider_, Place(o, s, 20, 178, 540, 218)},
        {container_->GetControl(kApply), Place(o, s, 560, 182, 674, 214)},
        {container_->GetControl(kCountLabel), Place(o, s, 20, 232, 240, 262)},
        {count_box_, Place(o, s, 250, 232, 350, 262)},
        {container_->GetControl(kLiftTitle), Place(o, s, 720, 10, 1080, 40)},
        {lift_[0], Place(o, s, 720, 48, 840, 76)},
        {lift_[1], Place(o, s, 860, 48, 980, 76)},
        {container_->GetControl(kSensorTitle), Place(o, s, 720, 100, 1080, 130)},
        {sensor_[0], Place(o, s, 720, 138, 1080, 166)},
        {sensor_[1], Place(o, s, 720, 172, 1080, 200)},
        {sensor_[2], Place(o, s, 720, 206, 1080, 234)},
        {container_->GetControl(kRateTitle), Place(o, s, 20, 290, 600, 320)},
        {container_->GetControl(kRateReset), Place(o, s, 650, 293, 674, 317)},
        {rate_, Place(o, s, 14, 328, 874, 368)},
        {container_->GetControl(kPowerTitle), Place(o, s, 20, 400, 600, 430)},
        {container_->GetControl(kSleepLabel), Place(o, s, 20, 438, 240, 468)},
        {sleep_, Place(o, s, 250, 438, 390, 468)},
        {wake_, Place(o, s, 20, 480, 600, 508)},
        {light_off_, Place(o, s, 20, 514, 600, 542)},
        {container_->GetControl(kResponseLabel), Place(o, s, 720, 400, 1080, 430)},
        {response_, Place(o, s, 720, 438, 820, 468)},
    };
    for (const auto& p : placed) {
        if (p.control != nullptr) {
            p.control->SetRect(p.rect);
        }
    }
    LayoutPointerSettings();
}

void DpiPage::LayoutPointerSettings() {
    // Layout can reach this before host_ is set, so it is checked here.
    DUI::MControl* mouse = host_ != nullptr ? host_->FrameControl(kMouseContainer) : nullptr;
    if (mouse == nullptr) {
        return;
    }
    // Below what the mouse-settings page shows, along its bottom edge.
    const CRect r = mouse->GetRect();
    const float s = host_->Scale();
    // The origin sits 110 scaled pixels above the bottom edge, and the rows at 0, 34 and 68
    // (ending at 98) fit inside that band; at s = 1.5 the band is 165 pixels.
    const DUI::CPoint o(r.left, r.bottom - static_cast<int>(110 * s));
    const struct {
        unsigned id;
        CRect rect;
    } placed[] = {{kPointerTitle, Place(o, s, 20, 0, 600, 30)},
                  {kPointerText, Place(o, s, 20, 34, 760, 62)},
                  {kPointerButton, Place(o, s, 20, 68, 180, 98)}};
    for (const auto& p : placed) {
        if (DUI::MControl* c = mouse->GetControl(p.id)) {
            c->SetRect(p.rect);
        }
    }
}

// ---- what the store holds ----

void DpiPage::ApplyModel(const LoadedModel& model) {
    // Kept for OnRateReset, which reads this model's defaults.
    device_key_ = model.device_key;
}

void DpiPage::FillRates() {
    if (rate_ == nullptr) {
        return;
    }
    rate_->DeleteAllItems();
    // Only rates that RateAllowedByCeiling accepts for the device's ceiling are offered.
    const int ceiling = host_->Params().rate_ceiling;
    for (const RateItem& r : kRates) {
        if (RateAllowedByCeiling(r.hz, ceiling)) {
            rate_->AddItem((std::to_wstring(r.hz) + L"Hz").c_str(), ReportRateCode(r.hz), r.colour);
        }
    }
    // Items are keyed by rate code, so the stored code picks the item.
    rate_->SetSelectItemValue(Config(L"report_rate"));
}

void DpiPage::ReloadFromStore() {
    // Nothing loads without a host, an open store and a profile of at least 1.
    if (host_ == nullptr || !Db().IsOpened() || Profile() < 1) {
        return;
    }
    if (response_ != nullptr) {
        response_->SetEditText(std::to_wstring(Config(L"button_respondtime")).c_str());
    }
    FillRates();
    // A missing count gives six levels; store is false, so loading never writes back.
    RebuildLevels(Config(L"dpi_count", kMaxLevels), false);
    const int sensor = Config(L"sensor_flag");
    for (int i = 0; i < 3; ++i) {
        if (sensor_[i] != nullptr) {
            sensor_[i]->SetCheck((sensor & kSensorBits[i]) != 0 ? 1 : 0);
        }
    }
    // A missing height gives 1, which checks the first radio button.
    const int lift = Config(L"liftoff_height", 1);
    for (int i = 0; i < 2; ++i) {
        if (lift_[i] != nullptr) {
            lift_[i]->SetControlCheck(lift == i + 1 ? 1 : 0);
        }
    }
    if (sleep_ != nullptr) {
        sleep_->SelectData(Config(L"sleep_light"));
    }
    if (wake_ != nullptr) {
        wake_->SetCheck(Config(L"move_wakeup") != 0 ? 1 : 0);
    }
    if (light_off_ != nullptr) {
        light_off_->SetCheck(Config(L"move_closelight") != 0 ? 1 : 0);
    }
}

void DpiPage::RebuildLevels(int count, bool store) {
    // A stored 9 becomes 6 and a 0 becomes 1.
    count = std::clamp(count, 1, kMaxLevels);
    count_ = count;
    if (count_box_ != nullptr) {
        count_box_->SelectData(count);
    }
    if (store) {
        Store(L"dpi_count", count);
    }
    if (levels_ != nullptr) {
        levels_->ClearList();
        for (int n = 0; n < count; ++n) {
            // Each card reads its value and colour from the level keys, with 0 for a missing key.
            levels_->AddItem(Config(LevelKey(n, L"_value")), Config(LevelKey(n, L"_rgb")));
        }
    }
    int index = Config(L"dpi_index");
    // An index past the count, such as 4 with three levels, falls back to 0; the store is only
    // corrected when the user changed the count.
    if (index < 0 || index >= count) {
        index = 0;
        if (store) {
            Store(L"dpi_index", 0);
        }
    }
    selected_ = index;
    host_->RememberDpiSelection(count, index);
    if (levels_ != nullptr) {
        levels_->SetSelectItem(index);
        // The slider follows the selected card's value.
        MoveSliderTo(levels_->GetDPIValue(index));
    }
}

void DpiPage::MoveSliderTo(int dpi) {
    if (slider_ != nullptr) {
        // The position depends on the sensor code, so the same DPI can land elsewhere on another
        // sensor.
        slider_->SetProgress(SliderPositionForDpi(SensorCode(), dpi));
    }
}

// ---- the worker's news ----

void DpiPage::SetSliderRange(int positions, const std::wstring& max_label,
                             const std::wstring& min_label) {
    // With fewer than 2 positions the maximum would fall below the minimum of 1.
    if (slider_ == nullptr || positions < 2) {
        return;
    }
    // Position 0 would be 0 DPI: the slider starts at one step.
    slider_->SetMinProgress(1);
    // 520 positions give the range 1 to 519.
    slider_->SetMaxProgress(positions - 1);
    slider_->SetDPIDesc(max_label.c_str(), min_label.c_str());
    // The thumb is placed again because the selected card's DPI now maps to a new position.
    if (levels_ != nullptr && levels_->GetItemCount() > 0) {
        MoveSliderTo(levels_->GetDPIValue(levels_->GetSelectItem()));
    }
}

void DpiPage::ShowCount(int count) {
    // The mouse reported the count, so nothing is stored or sent.
    RebuildLevels(count, false);
}

// Uses the DPI the mouse reported, not the card's value; dpi_index is not stored and the host is
// not told.
void DpiPage::ShowLevel(int index, int dpi) {
    if (levels_ == nullptr || index < 0 || index >= levels_->GetItemCount()) {
        return;
    }
    selected_ = index;
    levels_->SetSelectItem(index);
    MoveSliderTo(dpi);
}

// ---- the user's changes ----

long DpiPage::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
    if (host_ == nullptr) {
        return 0;
    }
    // wParam carries the card index, the slider position or the rate item, depending on the
    // control.
    const int index = static_cast<int>(wParam);
    switch (id) {
        // These three use their own codes and are handled before the clicked-only filter below;
        // each returns 1 for any code.
        case kLevels:
            if (code == kControlClicked) {
                OnLevelClicked(index);
            } else if (code == kEditClosed) {
                OnLevelTyped(index);
            }
            return 1;
        case kSlider:
            if (code == kSliderMoving || code == kControlClicked) {
                OnSlider(code, index);
            }
            return 1;
        case kResponse:
            if (code == kEditClosed) {
                OnResponseTyped();
            }
            return 1;
        default:
            break;
    }
    // The other controls act only on clicks; kPressed is reported as handled with no action.
    if (code != kControlClicked) {
        return code == kPressed ? 1 : 0;
    }
    switch (id) {
        case kApply:
            Send(task::kDpiLevels);
            break;
        case kCount:
            OnCountChosen();
            break;
        case kReset:
            OnRestoreDefaults();
            break;
        case kRate:
            OnRateChosen(index);
            break;
        case kRateReset:
            OnRateReset();
            break;
        case kLift1:
        case kLift2:
            // kLift1 stores height 1 and kLift2 stores height 2.
            OnLiftOff(id == kLift1 ? 1 : 2);
            break;
        case kRipple:
        case kAngleSnap:
        case kMotionSync:
            OnSensorOption();
            break;
        case kSleep:
            OnSleepChosen();
            break;
        case kWake:
        case kLightOff:
            OnSwitch(id);
            break;
        default:
            (void)lParam;
            // Ids this page does not own are left unhandled.
            return 0;
    }
    return 1;
}

void DpiPage::OnLevelClicked(int index) {
    if (levels_ == nullptr || index < 0 || index >= levels_->GetItemCount()) {
        return;
    }
    const int dpi = levels_->GetDPIValue(index);
    MoveSliderTo(dpi);
    // A click on the card already selected only places the slider again, without storing or
    // sending.
    if (index == selected_) {
        return;
    }
    selected_ = index;
    Store(L"dpi_index", index);
    host_->RememberDpiSelection(count_, index);
    host_->ShowDpiTip(dpi);
    Send(task::kDpiLevels);
}

void DpiPage::OnLevelTyped(int index) {
    if (levels_ == nullptr || index < 0 || index >= levels_->GetItemCount()) {
        return;
    }
    const std::optional<int> typed = ParseNumber(levels_->GetEditText());
    const int current = levels_->GetDPIValue(index);
    // A text that is not a number is replaced by the card's current value.
    if (!typed) {
        // Not a number: the card keeps its value.
        levels_->SetEditText(std::to_wstring(current).c_str());
        return;
    }
    // The mouse runs the value within its limits, so that is what is stored and shown.
    const DeviceParams params = host_->Params();
    // Typing 50000 when dpi_max is 26000 shows and stores 26000.
    const int dpi = std::clamp(*typed, params.dpi_min, params.dpi_max);
    levels_->SetEditText(std::to_wstring(dpi).c_str());
    // Nothing is sent when the clamped value matches both the card and the store.
    if (dpi == current && Config(LevelKey(index, L"_value")) == dpi) {
        return;
    }
    levels_->SetDPIValue(index, dpi);
    Store(LevelKey(index, L"_value"), dpi);
    // The slider moves only when the edited card is the selected one.
    if (index == levels_->GetSelectItem()) {
        MoveSliderTo(dpi);
    }
    host_->ShowDpiTip(dpi);
    Send(task::kDpiLevels);
}

void DpiPage::OnSlider(unsigned code, int position) {
    if (levels_ == nullptr || levels_->GetItemCount() == 0) {
        return;
    }
    const int index = levels_->GetSelectItem();
    // The slider always edits the selected card.
    const int dpi = DpiForSliderPosition(SensorCode(), position);
    levels_->SetDPIValue(index, dpi);
    // While the thumb moves only the card follows; the release stores and sends once.
    if (code != kControlClicked || Config(LevelKey(index, L"_value")) == dpi) {
        return;
    }
    Store(LevelKey(index, L"_value"), dpi);
    Send(task::kDpiLevels);
}

void DpiPage::OnCountChosen() {
    if (count_box_ == nullptr) {
        return;
    }
    const int count = static_cast<int>(count_box_->GetCurData());
    // The stored count is read with fallback 0 here, so a missing key never equals a real choice.
    if (count < 1 || count == Config(L"dpi_count")) {
        return;
    }
    // store is true, so the count and any corrected index are written.
    RebuildLevels(count, true);
    Send(task::kDpiLevels);
}

void DpiPage::OnRestoreDefaults() {
    // Any answer other than cancel queues the defaults task; this page does not change its own
    // values here.
    if (host_->ShowMessageBox(host_->GetText(kTextRestoreDpiQuestion),
                              host_->GetText(kTextRestoreDpi), kQuestionStyle) == kCancelAnswer) {
        return;
    }
    Send(task::kDpiDefaults);
}

void DpiPage::OnRateChosen(int item) {
    if (rate_ == nullptr || item < 0 || item >= rate_->GetItemCount()) {
        return;
    }
    // The key is the rate code, and the same code is stored for both the wired and the wireless
    // rate.
    const int code = rate_->GetItemKeyValue(item);
    Store(L"report_rate", code);
    Store(L"report_rate_wireless", code);
    Send(task::kReportRate);
}

void DpiPage::OnRateReset() {
    int code = 0;
    // If the defaults hold report_rate more than once, the last one wins; a value that is not a
    // number reads as 0.
    for (const auto& [key, value] : ReadModelDefaults(device_key_, true)) {
        if (key == L"report_rate") {
            code = ParseNumber(value).value_or(0);
        }
    }
    // A missing or non-positive default leaves the store and the list unchanged.
    if (code <= 0) {
        return;
    }
    // The default is a rate, not the mouse's ceiling: the faster rates stay offered.
    Store(L"report_rate", code);
    Store(L"report_rate_wireless", code);
    if (rate_ != nullptr) {
        rate_->SetSelectItemValue(code);
    }
    Send(task::kReportRate);
}

void DpiPage::OnLiftOff(int height) {
    Store(L"liftoff_height", height);
    Send(task::kSensor);
}

void DpiPage::OnSensorOption() {
    int flags = 0;
    // Checked boxes add their bits: ripple and motion sync give 4 + 16 = 20, which ReloadFromStore
    // decodes with the same bits.
    for (int i = 0; i < 3; ++i) {
        if (sensor_[i] != nullptr && sensor_[i]->GetCheck() != 0) {
            flags += kSensorBits[i];
        }
    }
    Store(L"sensor_flag", flags);
    Send(task::kSensor);
}

void DpiPage::OnSleepChosen() {
    // Only a positive minutes value is stored and sent.
    if (sleep_ != nullptr && sleep_->GetCurData() > 0) {
        Store(L"sleep_light", static_cast<int>(sleep_->GetCurData()));
        Send(task::kPower);
    }
}

void DpiPage::OnSwitch(unsigned id) {
    DUI::CCheckButton* box = id == kWake ? wake_ : light_off_;
    if (box == nullptr) {
        return;
    }
    // The box's state is stored as 0 or 1 under the key of the box that was clicked.
    Store(id == kWake ? L"move_wakeup" : L"move_closelight", box->GetCheck() != 0 ? 1 : 0);
    Send(task::kPower);
}

void DpiPage::OnResponseTyped() {
    if (response_ == nullptr) {
        return;
    }
    // A text that is not a number counts as 0; 35 becomes 20 and -3 becomes 0, and the box shows
    // the clamped value.
    const int ms =
        std::clamp(ParseNumber(response_->GetEditText()).value_or(0), 0, kResponseMaximum);
    response_->SetEditText(std::to_wstring(ms).c_str());
    if (ms == Config(L"button_respondtime")) {
        return;
    }
    Store(L"button_respondtime", ms);
    // The response time travels in the power options' command.
    host_->QueueTask(task::kPower);
    // kPower is queued first without a pop-up, then Send queues the response-time task and shows
    // the pop-up once.
    Send(task::kResponseTime);
}

}  // namespace pellora
