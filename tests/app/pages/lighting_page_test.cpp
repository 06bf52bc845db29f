// The lighting page on the simulated mouse: the effects a model offers, what each shows, and
// every change stored and in the mouse's lighting memory.

#include "pages/lighting_page.h"
#include "page_fixture.h"
#include "pages/lighting_effects.h"
#include "store/default_lights.h"
#include "tessel/controls/combo.h"
#include "tessel/controls/medit.h"
#include "tessel/widgets/colour_widgets.h"

namespace pellora::testing {
namespace {

using LP = LightingPage;

// Builds a fresh store for profile 1 with all six effect switches on, then checks each default
// record's capability flags. These flags decide which sections the page shows, as the page test
// below confirms mode by mode.
TEST(LightingEffects, DefaultRecordsOfferTheColoursTheMouseUses) {
    TempDir dir{"pellora-lights"};
    DeviceDatabase db;
    std::filesystem::create_directories(dir.path() / "db");
    ASSERT_TRUE(db.OpenForDevice(dir.path(), L"vx7"));
    // Every switch is on, so a record exists for each mode listed below, including mode 0, whose
    // flags are empty.
    LightEffectSwitches all;
    all.fill(true);
    ASSERT_TRUE(CreateDefaultLights(db, 1, all));
    const struct {
        int mode;
        int flags;
    } expected[] = {{1, kLightSpeed},
                    {2, kLightSpeed | kLightSevenColours},
                    {3, kLightBrightness | kLightSingleColour},
                    {4, kLightSpeed},
                    {5, kLightSpeed},
                    {0, 0}};
    for (const auto& e : expected) {
        LightRecord r;
        // A mode without a record fails the test outright; the streamed mode names the failing
        // row.
        ASSERT_TRUE(db.GetLight(1, e.mode, r)) << e.mode;
        EXPECT_EQ(r.config_func, e.flags) << "mode " << e.mode;
    }
}

TEST(LightingEffects, LabelsAndChannels) {
    // BrightnessLabel scales the level by 25 and stops at 100: 3 gives 75%, and 7 gives 100%, not
    // 175%.
    EXPECT_EQ(BrightnessLabel(L"B", 0), L"B: 0%");
    EXPECT_EQ(BrightnessLabel(L"B", 3), L"B: 75%");
    EXPECT_EQ(BrightnessLabel(L"B", 7), L"B: 100%");
    EXPECT_EQ(SpeedLabel(L"S", 2), L"S: 2");
    // ChannelValue reads leading digits and clamps them into 0..255: "12a" gives 12, "300" and an
    // overflowing number give 255, and empty text and "-5" give 0.
    const struct {
        const wchar_t* text;
        int value;
    } channels[] = {{L"0", 0},    {L"255", 255}, {L"300", 255}, {L"", 0}, {L"99999999999", 255},
                    {L"12a", 12}, {L"-5", 0}};
    for (const auto& c : channels) {
        EXPECT_EQ(ChannelValue(c.text), c.value) << DUI::WideToUtf8(c.text);
    }
    // Colours are packed with red in the low byte: 0x11, 0x22, 0x33 become 0x332211, and channel 2
    // reads back the top byte, 0x33.
    EXPECT_EQ(ComposeColour(0x11, 0x22, 0x33), 0x332211);
    EXPECT_EQ(ColourChannel(0x332211, 2), 0x33);
}

// Fixture that opens the simulated device, shows the lighting view and keeps a pointer to its page
// for the tests.
class LightingPageTest : public PageTest {
  protected:
    void OpenLighting() {
        OpenDevice();
        ASSERT_TRUE(ShowView(kPageLighting));
        page = PageNamed<LightingPage>(kPageLighting);
        ASSERT_NE(page, nullptr);
    }
    DUI::MComboBox* List() { return dynamic_cast<DUI::MComboBox*>(page->Control(LP::kEffectList)); }
    bool Visible(unsigned id) { return page->Control(id)->IsVisible() != 0; }
    // Selects the list row whose item data is the mode, then notifies the list with that row's
    // index as a user's choice would. A mode missing from the list fails the assertion.
    void Choose(int mode) {
        ASSERT_GE(List()->SelectData(mode), 0);
        Notify(LP::kEffectList, 2, static_cast<unsigned>(List()->GetCurSel()));
    }
    // Reads the stored record of a mode for the current profile. On failure the test is marked
    // failed and a default-constructed record is returned.
    LightRecord Record(int mode) {
        LightRecord r;
        EXPECT_TRUE(Db().GetLight(Profile(), mode, r));
        return r;
    }
    LightingPage* page = nullptr;
};

TEST_F(LightingPageTest, ProfileGetsItsEffectsAndEachShowsItsOwnSections) {
    OpenLighting();
    // Six records exist, one per mode, and the list offers each of them, the first labelled
    // "Flowing".
    EXPECT_EQ(Db().CountLights(Profile()), 6);
    EXPECT_EQ(List()->GetItemCount(), 6);
    EXPECT_EQ(List()->GetItemText(0), L"Flowing");
    // The defaults are created before the state read, which then adopts the mouse's own effect.
    EXPECT_EQ(Db().GetActiveLightMode(Profile()), Memory().light_mode);
    EXPECT_EQ(page->CurrentMode(), Memory().light_mode);

    // For each mode: which sections are visible, and the background's design height. The height is
    // multiplied by the window's scale factor before it is compared.
    const struct {
        int mode;
        bool brightness, speed, colours, seven;
        int height;
    } effects[] = {
        {4, false, true, false, false, 430},
        {3, true, false, true, false, 658},
        {2, false, true, true, true, 658},
        {0, false, false, false, false, 170},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.mode);
        // Each choice is stored as the profile's active mode and is also sent to the mouse, which
        // the last check in the loop reads back.
        Choose(e.mode);
        EXPECT_EQ(Db().GetActiveLightMode(Profile()), e.mode);
        EXPECT_EQ(Visible(LP::kBrightness), e.brightness);
        EXPECT_EQ(Visible(LP::kSpeed), e.speed);
        EXPECT_EQ(Visible(LP::kPalette), e.colours);
        EXPECT_EQ(Visible(LP::kFirstPreset), e.colours);
        EXPECT_EQ(Visible(LP::kFirstSeven), e.seven);
        EXPECT_EQ(page->Control(LP::kBackground)->GetRect().Height(),
                  static_cast<int>(e.height * window->Scale()));
        EXPECT_EQ(Memory().light_mode, e.mode);
    }
}

TEST_F(LightingPageTest, SteadyColourFromPresetPaletteAndChannelsReachesTheMouse) {
    OpenLighting();
    // Mode 3 carries the brightness and single-colour flags, so the palette and the presets are
    // shown.
    Choose(3);
    // A preset swatch.
    auto* preset = dynamic_cast<DUI::CColorButton*>(page->Control(LP::kFirstPreset + 2));
    // The third preset's colour becomes the first colour value. In the mouse its low byte 0x00 is
    // red and its top byte 0xFF is blue, as the Rgb shows.
    Notify(LP::kFirstPreset + 2, 2);
    EXPECT_EQ(Record(3).color_values[0], static_cast<int>(preset->GetColor()));  // 0xFF0C00
    EXPECT_EQ(Memory().light_colour, (sim::Rgb{0x00, 0x0C, 0xFF}));
    EXPECT_GE(Window().save_tips, 1);

    // A channel typed past its range is rewritten and applied at 255.
    auto* red = dynamic_cast<DUI::MEdit*>(page->Control(LP::kRed));
    red->SetEditText(L"300");
    // Red is the low byte, so the stored 0xFF0C00 turns into 0xFF0CFF.
    Notify(LP::kRed, 26);
    EXPECT_EQ(red->GetEditText(), L"255");
    EXPECT_EQ(Record(3).color_values[0], 0xFF0CFF);
    EXPECT_EQ(Memory().light_colour, (sim::Rgb{0xFF, 0x0C, 0xFF}));

    // The palette applies on release only.
    auto* palette = dynamic_cast<DUI::MPalette*>(page->Control(LP::kPalette));
    palette->SetSelectColor(0x00FF00);
    Notify(LP::kPalette, 27);
    EXPECT_EQ(Record(3).color_values[0], 0xFF0CFF);
    Notify(LP::kPalette, 2);
    EXPECT_EQ(Record(3).color_values[0], static_cast<int>(palette->GetSelectColor()));
}

TEST_F(LightingPageTest, BreathingColoursAreTheSevenButtons) {
    OpenLighting();
    Choose(2);
    auto* third = dynamic_cast<DUI::CColorButton*>(page->Control(LP::kFirstSeven + 2));
    // Checking the third of the seven buttons makes it the target, so the next preset fills only
    // that slot.
    third->SetCheck(1);
    Notify(LP::kFirstPreset, 2);  // 0x0000FF onto the third colour
    const LightRecord r = Record(2);
    EXPECT_EQ(r.color_values[2], 0x0000FF);
    EXPECT_EQ(r.color_values[0], 0x0000FF);  // the first keeps its red
    EXPECT_EQ(r.color_values[1], 0x00FF00);
    // The record's 0x0000FF reads as red 0xFF in the mouse's third colour.
    EXPECT_EQ(Memory().light_colours[2], (sim::Rgb{0xFF, 0x00, 0x00}));
}

TEST_F(LightingPageTest, SlidersStoreOnReleaseAndShowWhileDragged) {
    OpenLighting();
    Choose(3);
    auto* brightness = dynamic_cast<DUI::LightSlider*>(page->Control(LP::kBrightness));
    // Progress 1 while dragging changes the label to 25% but leaves the stored brightness at its
    // earlier 4. Only the release that follows stores 1.
    brightness->SetProgress(1);
    Notify(LP::kBrightness, 8, 1);
    EXPECT_EQ(Record(3).brightness, 4);
    EXPECT_EQ(dynamic_cast<DUI::MControlFont*>(page->Control(LP::kBrightnessValue))->GetTitle(),
              L"Brightness: 25%");
    Notify(LP::kBrightness, 2);
    EXPECT_EQ(Record(3).brightness, 1);
    // The mouse keeps brightness in the high nibble and speed in the low nibble of each mode's
    // parameter byte.
    EXPECT_EQ(Memory().light_params[3] >> 4, 1);

    Choose(5);
    auto* speed = dynamic_cast<DUI::LightSlider*>(page->Control(LP::kSpeed));
    speed->SetProgress(4);
    Notify(LP::kSpeed, 2);
    EXPECT_EQ(Record(5).speed, 4);
    EXPECT_EQ(Memory().light_params[5] & 0x0F, 4);
}

TEST_F(LightingPageTest, WithoutAnOfferedActiveEffectNothingIsShownOrStored) {
    OpenLighting();
    // A profile whose only effect is steady light starts on the neon effect it lacks.
    Db().DeleteLights(Profile());
    // Only the third of the six switches is on, so the profile holds one record, and the mouse's
    // active effect is not among them.
    ASSERT_TRUE(CreateDefaultLights(Db(), Profile(), {false, false, true, false, false, false}));
    page->LoadLightingPage();
    EXPECT_EQ(List()->GetItemCount(), 1);
    // With no offered effect active, the list has no selection and every section stays hidden.
    EXPECT_FALSE(page->HasEffect());
    EXPECT_EQ(List()->GetCurSel(), -1);
    for (unsigned id : {LP::kBrightness, LP::kSpeed, LP::kPalette, LP::kFirstSeven}) {
        EXPECT_FALSE(Visible(id)) << id;
    }
    LightList before;
    Db().ListLights(Profile(), before);
    const int tips = Window().save_tips;
    // These notifications are ignored: the records and the save-tip count stay as captured before
    // them.
    Notify(LP::kBrightness, 2);
    Notify(LP::kFirstPreset, 2);
    Notify(LP::kPalette, 2);
    LightList after;
    Db().ListLights(Profile(), after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i]->brightness, before[i]->brightness);
        EXPECT_EQ(after[i]->color_values[0], before[i]->color_values[0]);
    }
    EXPECT_EQ(Window().save_tips, tips);
}

TEST_F(LightingPageTest, RestoreAsksAndRecreatesTheDefaults) {
    OpenLighting();
    Choose(3);
    Notify(LP::kFirstPreset + 1, 2);
    // Cancelling the question leaves the preset colour 0xFF00F0 and the active mode 3 as they
    // were.
    Window().answer = kMessageCancel;
    Notify(LP::kRestore, 2);
    EXPECT_EQ(Record(3).color_values[0], 0xFF00F0);
    EXPECT_EQ(Db().GetActiveLightMode(Profile()), 3);

    // Confirming recreates the defaults, so the steady colour returns to 0x0000FF and the active
    // mode follows the mouse's (4 here). Both restore clicks asked a question.
    Window().answer = static_cast<int>(DUI::IDOK);
    Notify(LP::kRestore, 2);
    EXPECT_EQ(Record(3).color_values[0], 0x0000FF);
    // The defaults are created before the state read, which then adopts the mouse's own effect.
    EXPECT_EQ(Db().GetActiveLightMode(Profile()), Memory().light_mode);
    EXPECT_EQ(page->CurrentMode(), Memory().light_mode);
    EXPECT_EQ(Memory().light_mode, 4);
    EXPECT_EQ(Window().asked.size(), 2u);
}

TEST_F(LightingPageTest, ModelWithoutLightingHasNoLightingView) {
    // Model 2 has no lighting, so the named view cannot be shown.
    OpenDevice(2);
    EXPECT_FALSE(window->ShowNamedView(kPageLighting));
}

}  // namespace
}  // namespace pellora::testing
