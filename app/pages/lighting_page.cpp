/*
 * Runs the lighting page: Build creates the controls and hides every section, PlaceControls scales
 * design coordinates from a fixed window origin, and LoadLightingPage fills the effect list from
 * the profile's stored lights, creating defaults when it has none. RefreshLightingEffect reads the
 * selected record and shows only the sections its config_func flags allow. User changes reach
 * OnMessage, are written into the current record freshly read from the store, and Store updates
 * the database, queues the lighting task and shows the save tip. has_effect_, current_mode_ and
 * flags_ carry the selected effect between calls; writing_channels_ keeps channel fields from
 * reacting to their own rewrites.
 */
#include "pages/lighting_page.h"

#include <string>

#include "device/worker/task_codes.h"
#include "device/worker/worker_view.h"
#include "pages/lighting_effects.h"
#include "pages/page_host.h"
#include "store/default_lights.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/lists.h"
#include "tessel/controls/medit.h"
#include "tessel/controls/static_controls.h"
#include "tessel/widgets/colour_widgets.h"

namespace pellora {

namespace {

using DUI::CRect;

constexpr DUI::DWORD kLabelColour = 0xFFFFFFFF;
constexpr int kTitleFontSize = 18;
constexpr int kFontSize = 14;
constexpr int kPanelBorder = 10;
// Notification codes as OnMessage receives them: committed marks a finished choice, click or
// slider release, and text-changed comes from the channel edits.
constexpr unsigned kNotifyCommitted = 2;
constexpr unsigned kNotifyDragged = 8;
constexpr unsigned kNotifyTextChanged = 26;
// Three digits let the user type up to 999; ChannelValue caps anything above 255 and OnChannel
// rewrites the field.
constexpr int kChannelDigits = 3;

// Texts of the page.
enum Text : int {
    kTextTitle = 265,
    kTextEffect = 266,
    kTextParameters = 267,
    kTextBrightness = 268,
    kTextSpeed = 269,
    kTextColour = 270,
    kTextPalette = 271,
    kTextSevenColours = 272,
    kTextRestoreQuestion = 275,
    kTextRestoreTitle = 276,
    kTextBrightnessValue = 278,
    kTextSpeedValue = 279,
};

// The preset swatches (0x00BBGGRR) and the first colours of the seven-colour row.
constexpr DUI::DWORD kPresetColours[] = {0x0000FF, 0xFF00F0, 0xFF0C00, 0xFCFF00,
                                         0x06FF00, 0x00DEFF, 0x0048FF, 0xFFFFFF};
constexpr DUI::DWORD kSwatchColour = 0xD027FB;
// Separate group names keep the preset row and the seven-colour row in two groups of their own.
constexpr const wchar_t* kPresetGroup = L"DEFAULTCOLOR";
constexpr const wchar_t* kSevenGroup = L"COLORVALUE";

// The page background's height for what the effect shows, in design pixels.
constexpr int kHeightWithColours = 658;
// Each height reaches just past the lowest panel it must enclose: the effect panel ends at 60 +
// 100 = 160, the parameter panel at 170 + 250 = 420 and the colour panel at 430 + 220 = 650.
constexpr int kHeightWithParameters = 430;
constexpr int kHeightEffectOnly = 170;
constexpr int kBackgroundWidth = 500;
// Where the page starts in the window.
constexpr int kLeft = 180;  // the pages share their left edge
constexpr int kTop = 80;

constexpr int kSwatchSize = 26;
// The sliders' positions before an effect is shown.
constexpr int kInitialBrightness = 4;
constexpr int kInitialSpeed = 2;
// A 26-pixel swatch plus an 8-pixel gap, so the second preset starts at x = 30 + 34 = 64.
constexpr int kSwatchStep = 34;

}  // namespace

LightingPage::LightingPage(std::string name, unsigned container_id)
    : Page(std::move(name), container_id, {{kBackground, kBlue}}) {
    // Every effect stays allowed until ApplyModel replaces the set with the loaded model's list.
    effects_.fill(true);
}

DUI::MControl* LightingPage::Control(unsigned id) const {
    return controls_.Get(id);
}

void LightingPage::Build(PageHost& host, DUI::MControl& container) {
    host_ = &host;
    controls_.Attach(container);
    const auto picture = [&](unsigned id, const wchar_t* image, bool frame) {
        if (auto* p = controls_.Make<DUI::MPicture>(L"MPicture", id, true)) {
            p->SetImage(image, 1);
            if (frame) {
                p->SetShowMode(DUI::SHOW_MODE_FRAME, kPanelBorder);
            }
        }
    };
    const auto text = [&](unsigned id, int size) {
        if (auto* t = controls_.Make<DUI::MText>(L"MText", id)) {
            t->SetTextColor(kLabelColour);
            t->SetFontWidth(size);
            t->SetAlignment(DUI::DT_LEFT, DUI::DT_VCENTER);
        }
    };
    picture(kBackground, L"img_area_bkg.png", true);
    picture(kCaptionBand, L"img_area_caption.png", true);
    text(kTitle, kTitleFontSize);
    picture(kEffectPanel, L"img_area_content.png", true);
    text(kEffectLabel, kFontSize);
    if (auto* list = controls_.Make<DUI::MComboBox>(L"MComboBox", kEffectList)) {
        list->SetBackImage(L"img_combobox.png", kButtonImageStates);
        list->SetFontWidth(kFontSize);
        list->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
    }
    picture(kParameterPanel, L"img_area_content.png", true);
    picture(kColourPanel, L"img_area_content.png", true);
    text(kParameterCaption, kFontSize);
    if (auto* restore = controls_.Make<DUI::CImageButton>(L"CImageButton", kRestore)) {
        restore->SetImage(L"btn_reset.png", kButtonImageStates);
    }
    for (unsigned id : {kBrightnessCaption, kBrightnessValue}) {
        text(id, kFontSize);
    }
    for (unsigned id : {kBrightness, kSpeed}) {
        if (auto* slider = controls_.Make<DUI::LightSlider>(L"LightSlider", id)) {
            slider->SetThumbImage(L"img_slider_bar.png");
            slider->SetMaxProgress(kLightStepMax);
            // Both sliders run 0..kLightStepMax; the record's own values replace these starting
            // positions once an effect is shown.
            slider->SetProgress(id == kBrightness ? kInitialBrightness : kInitialSpeed);
        }
    }
    for (unsigned id : {kSpeedCaption, kSpeedValue, kColourCaption}) {
        text(id, kFontSize);
    }
    for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
        if (auto* b = controls_.Make<DUI::CColorButton>(L"CColorButton", id)) {
            b->SetGroupName(kPresetGroup);
            b->SetColor(kPresetColours[id - kFirstPreset]);
        }
    }
    text(kSevenCaption, kFontSize);
    // The seven-colour row reuses the preset table for its starting colours; RefreshLightingEffect
    // overwrites them from a seven-colour record.
    for (unsigned id = kFirstSeven; id <= kLastSeven; ++id) {
        if (auto* b = controls_.Make<DUI::CColorButton>(L"CColorButton", id)) {
            b->SetGroupName(kSevenGroup);
            b->SetColor(kPresetColours[id - kFirstSeven]);
        }
    }
    text(kPaletteCaption, kFontSize);
    controls_.Make<DUI::MPalette>(L"MPalette", kPalette);
    if (auto* swatch = controls_.Make<DUI::CArea>(L"CArea", kSwatch)) {
        swatch->SetTransparent(255, 255, kSwatchColour);
    }
    static constexpr const wchar_t* kChannelNames[] = {L"R", L"G", L"B"};
    // The R, G and B rows rely on consecutive ids: kRedCaption + i for the captions and kRed + i
    // for the edits, which OnMessage also reaches as kRed, kGreen and kBlue.
    for (unsigned i = 0; i < 3; ++i) {
        text(kRedCaption + i, kFontSize);
        // The caption is looked up again because the text helper returns nothing; its title is a
        // fixed letter that ReloadTexts never replaces.
        if (auto* c = dynamic_cast<DUI::MControlFont*>(Control(kRedCaption + i))) {
            c->SetTitle(kChannelNames[i]);
        }
        if (auto* edit = controls_.Make<DUI::MEdit>(L"MEdit", kRed + i)) {
            edit->SetImage(L"img_edit.png", kButtonImageStates);
            // Each field starts at 255 and accepts only digits, at most kChannelDigits of them.
            edit->SetEditText(L"255");
            edit->SetAlignment(DUI::DT_CENTER, DUI::DT_VCENTER);
            edit->SetFontWidth(kFontSize);
            edit->SetNumberOnly(1);
            edit->SetLimitText(kChannelDigits);
        }
    }
    // Texts come first, then every section is hidden, so a freshly built page shows only the
    // effect row until a record says otherwise.
    ReloadTexts();
    ShowParameterSection(false);
    ShowSpeedSection(false);
    ShowColourSection(false);
    ShowSevenRow(false);
}

void LightingPage::ReloadTexts() {
    // There is nothing to read texts from before Build has stored the host.
    if (host_ == nullptr) {
        return;
    }
    const struct {
        unsigned id;
        int text;
    } texts[] = {{kTitle, kTextTitle},
                 {kEffectLabel, kTextEffect},
                 {kParameterCaption, kTextParameters},
                 {kBrightnessCaption, kTextBrightness},
                 {kSpeedCaption, kTextSpeed},
                 {kColourCaption, kTextColour},
                 {kSevenCaption, kTextSevenColours},
                 {kPaletteCaption, kTextPalette}};
    for (const auto& t : texts) {
        SetLabel(t.id, host_->GetText(t.text));
    }
    if (auto* list = dynamic_cast<DUI::MComboBox*>(Control(kEffectList))) {
        // The effects are named by their records' text numbers.
        LightList lights;
        const int profile = host_->ActiveProfile();
        if (profile > 0 && host_->Store().ListLights(profile, lights) > 0) {
            for (const auto& light : lights) {
                // Items are only renamed here, matched by the mode in their data; LoadLightingPage
                // is what adds them, so a stored light the list lacks is skipped.
                const int index = list->FindData(light->mode);
                if (index >= 0) {
                    list->SetItemText(index, host_->GetText(light->reserved).c_str());
                }
            }
        }
    }
    // The value labels are rebuilt from the sliders' current positions, not from the store, and
    // only while an effect is shown.
    if (has_effect_) {
        auto* brightness = dynamic_cast<DUI::LightSlider*>(Control(kBrightness));
        auto* speed = dynamic_cast<DUI::LightSlider*>(Control(kSpeed));
        if (brightness != nullptr) {
            SetLabel(kBrightnessValue, BrightnessLabel(host_->GetText(kTextBrightnessValue),
                                                       brightness->GetProgress()));
        }
        if (speed != nullptr) {
            SetLabel(kSpeedValue,
                     SpeedLabel(host_->GetText(kTextSpeedValue), speed->GetProgress()));
        }
    }
}

void LightingPage::SetLabel(unsigned id, const std::wstring& text) {
    controls_.SetText(id, text);
}

void LightingPage::ApplyModel(const LoadedModel& model) {
    // Cleared first, so a model without a light_effects list leaves every entry false when
    // CreateDefaultLights later receives the set.
    effects_.fill(false);
    if (model.description.light_effects) {
        effects_ = *model.description.light_effects;
    }
}

void LightingPage::ReloadFromStore() {
    LoadLightingPage();
}

// ---- layout ----

void LightingPage::Layout(DUI::CRect, float scale) {
    // The container rectangle is ignored: positions come from kLeft and kTop, and only the scale
    // is kept for later resizes of the background.
    scale_ = scale;
    PlaceControls();
}

void LightingPage::PlaceControls() {
    const float s = scale_;
    // Only offsets and sizes scale, not the origin; corners are scaled separately, so at scale 1.5
    // at(10, 60, 480, 100) gives left 195, top 170, right 915, bottom 320.
    const auto at = [s](int x, int y, int w, int h) {
        const auto v = [s](int n) { return static_cast<int>(static_cast<float>(n) * s); };
        return CRect(kLeft + v(x), kTop + v(y), kLeft + v(x + w), kTop + v(y + h));
    };
    const int width = kBackgroundWidth;
    // The background row uses background_height_, so a re-layout keeps the height
    // RefreshLightingEffect last chose.
    const struct {
        unsigned id;
        CRect rect;
    } placed[] = {
        {kBackground, at(0, 0, width, background_height_)},
        {kCaptionBand, at(0, 0, width, 50)},
        {kTitle, at(20, 0, 300, 50)},
        {kEffectPanel, at(10, 60, width - 20, 100)},
        {kEffectLabel, at(30, 90, 110, 40)},
        {kEffectList, at(150, 90, 300, 40)},
        {kParameterPanel, at(10, 170, width - 20, 250)},
        {kParameterCaption, at(30, 180, 300, 30)},
        {kRestore, at(width - 60, 180, 30, 30)},
        {kBrightnessCaption, at(30, 220, 200, 30)},
        {kBrightnessValue, at(270, 220, 200, 30)},
        {kBrightness, at(30, 255, width - 60, 50)},
        {kSpeedCaption, at(30, 315, 200, 30)},
        {kSpeedValue, at(270, 315, 200, 30)},
        {kSpeed, at(30, 350, width - 60, 50)},
        {kColourPanel, at(10, 430, width - 20, 220)},
        {kColourCaption, at(30, 440, 200, 30)},
        {kSevenCaption, at(30, 475, 110, 30)},
        {kPaletteCaption, at(310, 440, 160, 30)},
        {kPalette, at(310, 515, 170, 125)},
        {kSwatch, at(30, 555, 60, 30)},
    };
    for (const auto& p : placed) {
        if (DUI::MControl* c = Control(p.id)) {
            c->SetRect(p.rect);
        }
    }
    // Seven-colour swatches sit at y 477 from x 140 onward, one kSwatchStep apart.
    for (unsigned id = kFirstSeven; id <= kLastSeven; ++id) {
        const int x = 140 + static_cast<int>(id - kFirstSeven) * kSwatchStep;
        if (DUI::MControl* c = Control(id)) {
            c->SetRect(at(x, 477, kSwatchSize, kSwatchSize));
        }
    }
    for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
        const int x = 30 + static_cast<int>(id - kFirstPreset) * kSwatchStep;
        if (DUI::MControl* c = Control(id)) {
            c->SetRect(at(x, 515, kSwatchSize, kSwatchSize));
        }
    }
    // Channel rows are 90 design pixels apart, R at 30, G at 120 and B at 210, each edit 20 to the
    // right of its letter.
    for (unsigned i = 0; i < 3; ++i) {
        const int x = 30 + static_cast<int>(i) * 90;
        if (DUI::MControl* c = Control(kRedCaption + i)) {
            c->SetRect(at(x, 600, 20, 30));
        }
        if (DUI::MControl* c = Control(kRed + i)) {
            c->SetRect(at(x + 20, 600, 60, 30));
        }
    }
    if (auto* palette = dynamic_cast<DUI::MPalette*>(Control(kPalette))) {
        // The palette's own drawing height is scaled here, apart from its rectangle.
        palette->SetPalletHeight(static_cast<int>(120 * s));
    }
}

// Stores the height for later layouts and resizes the background at once with the same scaling as
// PlaceControls, leaving the other controls where they are.
void LightingPage::SetBackgroundHeight(int design_height) {
    background_height_ = design_height;
    if (DUI::MControl* c = Control(kBackground)) {
        const auto v = [this](int n) { return static_cast<int>(static_cast<float>(n) * scale_); };
        c->SetRect(CRect(kLeft, kTop, kLeft + v(kBackgroundWidth), kTop + v(design_height)));
    }
}

void LightingPage::ShowParameterSection(bool shown) {
    // The brightness rows are included here; RefreshLightingEffect hides them again when only
    // speed is adjustable.
    for (unsigned id :
         {kParameterPanel, kParameterCaption, kBrightnessCaption, kBrightnessValue, kBrightness}) {
        if (DUI::MControl* c = Control(id)) {
            c->SetVisible(shown ? 1 : 0);
        }
    }
}

void LightingPage::ShowSpeedSection(bool shown) {
    for (unsigned id : {kSpeedCaption, kSpeedValue, kSpeed}) {
        if (DUI::MControl* c = Control(id)) {
            c->SetVisible(shown ? 1 : 0);
        }
    }
}

void LightingPage::ShowColourSection(bool shown) {
    // Every id from kPaletteCaption through kBlue is toggled as one block, so any control given an
    // id in that range shows and hides with the colour section.
    std::vector<unsigned> ids = {kColourPanel, kColourCaption};
    for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
        ids.push_back(id);
    }
    for (unsigned id = kPaletteCaption; id <= kBlue; ++id) {
        ids.push_back(id);
    }
    for (unsigned id : ids) {
        if (DUI::MControl* c = Control(id)) {
            c->SetVisible(shown ? 1 : 0);
        }
    }
}

void LightingPage::ShowSevenRow(bool shown) {
    for (unsigned id = kSevenCaption; id <= kLastSeven; ++id) {
        if (DUI::MControl* c = Control(id)) {
            c->SetVisible(shown ? 1 : 0);
        }
    }
}

// ---- loading ----

void LightingPage::LoadLightingPage() {
    auto* list = dynamic_cast<DUI::MComboBox*>(Control(kEffectList));
    if (host_ == nullptr || list == nullptr) {
        return;
    }
    DeviceDatabase& db = host_->Store();
    const int profile = host_->ActiveProfile();
    // The list and has_effect_ are reset first, so a closed store or a non-positive profile ends
    // with an empty, unselected list.
    list->DelAllItems();
    has_effect_ = false;
    if (profile > 0 && db.IsOpened()) {
        // A profile with no stored lights gets the defaults before the list is filled; OnRestore
        // relies on this after deleting them.
        if (db.CountLights(profile) == 0) {
            CreateDefaultLights(db, profile, effects_);
        }
        LightList lights;
        db.ListLights(profile, lights);
        for (const auto& light : lights) {
            list->AddItem(host_->GetText(light->reserved).c_str(), light->mode);
        }
        const int active = db.GetActiveLightMode(profile);
        // SelectData gives a negative index when no item carries the active mode, which falls
        // through to the empty state below.
        if (list->SelectData(active) >= 0) {
            RefreshLightingEffect();
            return;
        }
    }
    // The active effect is not one the profile offers: nothing to adjust until one is picked.
    list->SetCurSel(-1);
    ShowParameterSection(false);
    ShowSpeedSection(false);
    ShowColourSection(false);
    ShowSevenRow(false);
    SetBackgroundHeight(kHeightEffectOnly);
}

void LightingPage::RefreshLightingEffect() {
    auto* list = dynamic_cast<DUI::MComboBox*>(Control(kEffectList));
    if (host_ == nullptr || list == nullptr || list->GetCurSel() < 0) {
        return;
    }
    // The selected item's data is the effect's mode, set when LoadLightingPage added it.
    current_mode_ = static_cast<int>(list->GetCurData());
    const int profile = host_->ActiveProfile();
    LightRecord record;
    // A record that cannot be read leaves has_effect_ false and the sections as they were, so
    // every handler that checks has_effect_ stops.
    if (!host_->Store().GetLight(profile, current_mode_, record)) {
        has_effect_ = false;
        return;
    }
    has_effect_ = true;
    // Selecting an effect makes it the profile's active mode in the store right away.
    host_->Store().SetActiveLightMode(profile, current_mode_);
    flags_ = record.config_func;

    const bool brightness = (flags_ & kLightBrightness) != 0;
    const bool speed = (flags_ & kLightSpeed) != 0;
    const bool single = (flags_ & kLightSingleColour) != 0;
    const bool seven = (flags_ & kLightSevenColours) != 0;
    // The slider and its label follow the record only when the flag allows them; otherwise they
    // keep their last values while hidden.
    if (auto* slider = dynamic_cast<DUI::LightSlider*>(Control(kBrightness));
        brightness && slider) {
        slider->SetProgress(record.brightness);
        SetLabel(kBrightnessValue,
                 BrightnessLabel(host_->GetText(kTextBrightnessValue), record.brightness));
    }
    if (auto* slider = dynamic_cast<DUI::LightSlider*>(Control(kSpeed)); speed && slider) {
        slider->SetProgress(record.speed);
        SetLabel(kSpeedValue, SpeedLabel(host_->GetText(kTextSpeedValue), record.speed));
    }
    // The parameter panel also carries the speed row.
    ShowParameterSection(brightness || speed);
    // With only kLightSpeed set, for example flags 0x2, the panel is shown but its brightness rows
    // are hidden again.
    for (unsigned id : {kBrightnessCaption, kBrightnessValue, kBrightness}) {
        if (DUI::MControl* c = Control(id)) {
            c->SetVisible(brightness ? 1 : 0);
        }
    }
    ShowSpeedSection(speed);
    if (seven) {
        // The buttons take the record's seven colours and only the first is checked, so the next
        // colour change edits colour one.
        for (unsigned id = kFirstSeven; id <= kLastSeven; ++id) {
            if (auto* b = dynamic_cast<DUI::CColorButton*>(Control(id))) {
                b->SetColor(static_cast<DUI::DWORD>(record.color_values[id - kFirstSeven]));
                b->SetControlCheck(id == kFirstSeven ? 1 : 0);
            }
        }
    }
    // The colour choosers serve both the single colour and the seven colours: without them a
    // seven-colour effect could show its colours but never change them.
    ShowColourSection(single || seven);
    ShowSevenRow(seven);
    // The channels and swatch always show the first stored colour, whichever row is in use.
    const int shown_colour = record.color_values[0];
    ShowChannels(shown_colour);
    if (auto* swatch = dynamic_cast<DUI::CArea*>(Control(kSwatch))) {
        swatch->SetTransparent(255, 255, static_cast<DUI::DWORD>(shown_colour));
    }
    // The background fits the lowest shown section: flags 0x11 give 658, 0x3 give 430, 0 gives
    // 170.
    if (single || seven) {
        SetBackgroundHeight(kHeightWithColours);
    } else if (brightness || speed) {
        SetBackgroundHeight(kHeightWithParameters);
    } else {
        SetBackgroundHeight(kHeightEffectOnly);
    }
}

// ---- the user's changes ----

long LightingPage::OnMessage(unsigned id, unsigned code, unsigned, long) {
    // Returns 1 for every id the page owns, whether or not the code was acted on, and 0 otherwise;
    // the list, restore and preset ids act only on kNotifyCommitted.
    switch (id) {
        case kEffectList:
            if (code == kNotifyCommitted) {
                OnEffectChosen();
            }
            return 1;
        case kBrightness:
            // Sliders get every code, since dragging updates the label before the commit stores
            // it.
            OnBrightness(code);
            return 1;
        case kSpeed:
            OnSpeed(code);
            return 1;
        case kPalette:
            OnPalette(code);
            return 1;
        case kRed:
        case kGreen:
        case kBlue:
            if (code == kNotifyTextChanged) {
                OnChannel(id);
            }
            return 1;
        case kRestore:
            if (code == kNotifyCommitted) {
                OnRestore();
            }
            return 1;
        default:
            break;
    }
    if (id >= kFirstPreset && id <= kLastPreset) {
        if (code == kNotifyCommitted) {
            OnPreset(id);
        }
        return 1;
    }
    // The seven-colour buttons only mark which colour the next change edits.
    return id >= kFirstSeven && id <= kLastSeven ? 1 : 0;
}

bool LightingPage::ReadCurrent(LightRecord& record) {
    // The record is reread on each change so edits start from the stored values; has_effect_ is
    // checked first and only becomes true after host_ was used.
    return has_effect_ && host_->Store().GetLight(host_->ActiveProfile(), current_mode_, record);
}

void LightingPage::Send() {
    // The lighting write sends the effect it is told, and selects it in the store again.
    host_->SetLightMode(current_mode_);
    host_->QueueTask(task::kLighting);
}

void LightingPage::Store(const LightRecord& record) {
    // The database is updated first, then the device write is queued and the save tip shown.
    host_->Store().UpdateLight(current_mode_, record);
    Send();
    host_->ShowSaveTip();
}

void LightingPage::OnEffectChosen() {
    auto* list = dynamic_cast<DUI::MComboBox*>(Control(kEffectList));
    if (list == nullptr || list->GetCurSel() < 0) {
        return;
    }
    // Refreshing also stores the choice as the active mode; nothing is sent when the record cannot
    // be read.
    RefreshLightingEffect();
    if (!has_effect_) {
        return;
    }
    Send();
    host_->ShowSaveTip();
}

void LightingPage::OnBrightness(unsigned code) {
    auto* slider = dynamic_cast<DUI::LightSlider*>(Control(kBrightness));
    LightRecord record;
    if (slider == nullptr || !ReadCurrent(record)) {
        return;
    }
    const int value = slider->GetProgress();
    SetLabel(kBrightnessValue, BrightnessLabel(host_->GetText(kTextBrightnessValue), value));
    // Only the commit stores and sends; other codes just preview the value in the label.
    if (code == kNotifyCommitted) {
        record.brightness = value;
        Store(record);
    }
}

void LightingPage::OnSpeed(unsigned code) {
    auto* slider = dynamic_cast<DUI::LightSlider*>(Control(kSpeed));
    LightRecord record;
    if (slider == nullptr || !ReadCurrent(record)) {
        return;
    }
    const int value = slider->GetProgress();
    SetLabel(kSpeedValue, SpeedLabel(host_->GetText(kTextSpeedValue), value));
    if (code == kNotifyCommitted) {
        record.speed = value;
        Store(record);
    }
}

void LightingPage::OnPreset(unsigned id) {
    auto* button = dynamic_cast<DUI::CColorButton*>(Control(id));
    if (button == nullptr || !has_effect_) {
        return;
    }
    const int colour = static_cast<int>(button->GetColor());
    // ShowChannels writes the fields under writing_channels_, so they do not trigger OnChannel
    // while ApplyColour stores the preset.
    ShowChannels(colour);
    ApplyColour(colour);
}

void LightingPage::OnPalette(unsigned code) {
    auto* palette = dynamic_cast<DUI::MPalette*>(Control(kPalette));
    if (palette == nullptr || !has_effect_) {
        return;
    }
    // Any palette change unchecks every preset, since the colour no longer comes from one.
    for (unsigned id = kFirstPreset; id <= kLastPreset; ++id) {
        if (auto* b = dynamic_cast<DUI::CColorButton*>(Control(id))) {
            b->SetControlCheck(0);
        }
    }
    const int colour = static_cast<int>(palette->GetSelectColor());
    ShowChannels(colour);
    if (auto* swatch = dynamic_cast<DUI::CArea*>(Control(kSwatch))) {
        swatch->SetTransparent(255, 255, static_cast<DUI::DWORD>(colour));
    }
    // The swatch and channels follow each palette notification, but only a commit stores and sends
    // the colour.
    if (code == kNotifyCommitted) {
        ApplyColour(colour);
    }
}

void LightingPage::OnChannel(unsigned id) {
    // Set during the page's own rewrites, so correcting a field or showing a colour does not store
    // the colour a second time.
    if (writing_channels_ || !has_effect_) {
        return;
    }
    auto* edit = dynamic_cast<DUI::MEdit*>(Control(id));
    if (edit == nullptr) {
        return;
    }
    const std::wstring text = edit->GetEditText();
    const int value = ChannelValue(text);
    // Anything but the digits of the value it stands for (300, "07", a pasted letter) is
    // rewritten; an emptied field stays empty while the user types.
    if (!text.empty() && text != std::to_wstring(value)) {
        writing_channels_ = true;
        edit->SetEditText(std::to_wstring(value).c_str());
        writing_channels_ = false;
    }
    // All three fields are read again; an empty one counts as 0, so R 255, G empty and B 16
    // compose 0x1000FF.
    int channels[3] = {};
    for (unsigned i = 0; i < 3; ++i) {
        if (auto* e = dynamic_cast<DUI::MEdit*>(Control(kRed + i))) {
            channels[i] = ChannelValue(e->GetEditText());
        }
    }
    // Each accepted keystroke stores the colour and queues a device write.
    ApplyColour(ComposeColour(channels[0], channels[1], channels[2]));
}

void LightingPage::ShowChannels(int colour) {
    // The guard holds across all three writes, so any text-changed notification they cause is
    // ignored by OnChannel.
    writing_channels_ = true;
    for (unsigned i = 0; i < 3; ++i) {
        if (auto* e = dynamic_cast<DUI::MEdit*>(Control(kRed + i))) {
            e->SetEditText(std::to_wstring(ColourChannel(colour, static_cast<int>(i))).c_str());
        }
    }
    writing_channels_ = false;
}

void LightingPage::ApplyColour(int colour) {
    if (auto* swatch = dynamic_cast<DUI::CArea*>(Control(kSwatch))) {
        swatch->SetTransparent(255, 255, static_cast<DUI::DWORD>(colour));
    }
    LightRecord record;
    if (!ReadCurrent(record)) {
        return;
    }
    // For a seven-colour effect only the first checked button takes the new colour, then all seven
    // button colours are copied into the record; with none checked the record gets the buttons'
    // colours unchanged.
    if ((flags_ & kLightSevenColours) != 0) {
        for (unsigned id = kFirstSeven; id <= kLastSeven; ++id) {
            auto* b = dynamic_cast<DUI::CColorButton*>(Control(id));
            if (b != nullptr && b->GetCheck() != 0) {
                b->SetColor(static_cast<DUI::DWORD>(colour));
                break;
            }
        }
        for (unsigned id = kFirstSeven; id <= kLastSeven; ++id) {
            if (auto* b = dynamic_cast<DUI::CColorButton*>(Control(id))) {
                record.color_values[id - kFirstSeven] = static_cast<int>(b->GetColor());
            }
        }
    } else {
        // Otherwise only the first colour is replaced.
        record.color_values[0] = colour;
    }
    Store(record);
}

void LightingPage::OnRestore() {
    // Cancelling the question leaves the lights untouched.
    if (host_->ShowMessageBox(host_->GetText(kTextRestoreQuestion),
                              host_->GetText(kTextMessageTitle),
                              kMessageTwoButtons) == kMessageCancel) {
        return;
    }
    const int profile = host_->ActiveProfile();
    if (profile <= 0) {
        return;
    }
    // Deleting the profile's lights makes LoadLightingPage recreate the defaults, then the
    // reloaded active mode is sent to the device.
    host_->Store().DeleteLights(profile);
    LoadLightingPage();
    host_->SetLightMode(host_->Store().GetActiveLightMode(profile));
    host_->QueueTask(task::kLighting);
}

}  // namespace pellora
