#pragma once
// The lighting page (container 54): the profile's effect, its brightness and speed, and its
// colours (one colour, or seven for effects that cycle through them). Every change is stored in
// the profile's lighting record first and then sent with task 8.

#include <array>

#include "files/device_description.h"
#include "pages/page.h"
#include "pages/page_controls.h"
#include "store/records.h"

namespace DUI {
class CColorButton;
class LightSlider;
class MComboBox;
class MControlFont;
class MEdit;
class MPalette;
class MPicture;
class CArea;
}  // namespace DUI

namespace pellora {

class LightingPage final : public Page {
  public:
    enum ControlId : unsigned {
        kBackground = 192,
        kCaptionBand = 193,
        kTitle = 194,
        kEffectPanel = 195,
        kEffectLabel = 196,
        kEffectList = 197,
        kParameterPanel = 198,
        kColourPanel = 199,
        kParameterCaption = 200,
        kRestore = 201,
        kBrightnessCaption = 202,
        kBrightnessValue = 203,
        kBrightness = 204,
        kSpeedCaption = 205,
        kSpeedValue = 206,
        kSpeed = 207,
        kColourCaption = 208,
        kFirstPreset = 209,
        kLastPreset = 216,
        kSevenCaption = 217,
        kFirstSeven = 218,
        kLastSeven = 224,
        kPaletteCaption = 225,
        kPalette = 226,
        kSwatch = 227,
        kRedCaption = 228,
        kBlueCaption = 230,
        kRed = 231,
        kGreen = 232,
        kBlue = 233,
    };

    LightingPage(std::string name, unsigned container_id);

    void Build(PageHost& host, DUI::MControl& container) override;
    void Layout(DUI::CRect container, float scale) override;
    void ReloadFromStore() override;
    void ApplyModel(const LoadedModel& model) override;
    void ReloadTexts() override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

    // Fills the effect list from the profile's records (creating them when it has none).
    void LoadLightingPage();
    // Shows the selected effect's parameters.
    void RefreshLightingEffect();

    // ---- for the tests ----
    int CurrentMode() const { return current_mode_; }
    bool HasEffect() const { return has_effect_; }
    DUI::MControl* Control(unsigned id) const;

  private:
    void OnEffectChosen();
    void OnBrightness(unsigned code);
    void OnSpeed(unsigned code);
    void OnPreset(unsigned id);
    void OnPalette(unsigned code);
    void OnChannel(unsigned id);
    void OnRestore();
    void ApplyColour(int colour);
    void ShowChannels(int colour);
    void SetBackgroundHeight(int design_height);
    void Store(const LightRecord& record);
    void Send();
    bool ReadCurrent(LightRecord& record);
    void ShowParameterSection(bool shown);
    void ShowSpeedSection(bool shown);
    void ShowColourSection(bool shown);
    void ShowSevenRow(bool shown);
    void SetLabel(unsigned id, const std::wstring& text);
    void PlaceControls();

    PageHost* host_ = nullptr;
    PageControls controls_;
    std::array<bool, kLightEffectCount> effects_{};
    DUI::CRect area_;
    float scale_ = 1.0f;
    int background_height_ = 170;
    int current_mode_ = 0;
    int flags_ = 0;
    // An effect of the profile is selected; without one the sections stay hidden and their
    // handlers change nothing.
    bool has_effect_ = false;
    // Channel fields rewritten by the page itself, not typed: their change notices are ignored.
    bool writing_channels_ = false;
};

}  // namespace pellora
