#pragma once
// The DPI and performance page: the DPI levels with their colours, the slider and the level
// count, the report rate, lift-off distance, sensor options, power options and the button
// response time. Each change is stored in the active profile, then queued for the worker.
// It also adds the desktop's pointer settings to the mouse-settings page.

#include <string>

#include "pages/page.h"

namespace DUI {
class CCheckButton;
class CImageButton;
class CRadioButton;
class DPIControl;
class DPISlider;
class MButton;
class MComboBox;
class MPicture;
class MText;
class NumberEdit;
class ReporteCtrl;
}  // namespace DUI

namespace pellora {

class DeviceDatabase;

class DpiPage final : public Page {
  public:
    enum ControlId : unsigned {
        kReset = 115,
        kLevels = 116,
        kSlider = 117,
        kApply = 118,
        kLevelsTitle = 119,
        kCount = 120,
        kSensitivityLabel = 121,
        kCountLabel = 122,
        kRateTitle = 123,
        kRateReset = 124,
        kRate = 125,
        kLiftTitle = 126,
        kSensorTitle = 127,
        kPowerTitle = 128,
        kLift1 = 129,
        kLift2 = 130,
        kSleepLabel = 131,
        kResponseLabel = 132,
        kRipple = 134,
        kAngleSnap = 135,
        kMotionSync = 136,
        kBackground = 137,
        kResponse = 139,
        kWake = 143,
        kLightOff = 144,
        kSleep = 145,
        // Added to the mouse-settings page: the desktop's own pointer settings.
        kPointerTitle = 147,
        kPointerText = 148,
        kPointerButton = 149,
    };
    static constexpr unsigned kContainer = 52;
    static constexpr unsigned kMouseContainer = 55;

    DpiPage();

    void Build(PageHost& host, DUI::MControl& container) override;
    void Layout(DUI::CRect container, float scale) override;
    void ReloadFromStore() override;
    void ApplyModel(const LoadedModel& model) override;
    void ReloadTexts() override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

    // From the worker, on the window thread: the slider's range for the sensor, and a count or
    // level changed on the mouse.
    void SetSliderRange(int positions, const std::wstring& max_label,
                        const std::wstring& min_label);
    void ShowCount(int count);
    void ShowLevel(int index, int dpi);

    int SelectedLevel() const { return selected_; }
    DUI::DPIControl* Levels() const { return levels_; }
    DUI::DPISlider* Slider() const { return slider_; }
    DUI::ReporteCtrl* Rates() const { return rate_; }
    DUI::MComboBox* CountBox() const { return count_box_; }
    DUI::NumberEdit* ResponseBox() const { return response_; }

  private:
    void BuildPointerSettings();
    void LayoutPointerSettings();
    DeviceDatabase& Db();
    int Profile() const;
    int Config(const std::wstring& key, int fallback = 0);
    void Store(const std::wstring& key, int value);
    // Queues the task and shows the saving pop-up.
    void Send(int task);

    void FillRates();
    void RebuildLevels(int count, bool store);
    void MoveSliderTo(int dpi);
    int SensorCode() const;

    void OnLevelClicked(int index);
    void OnLevelTyped(int index);
    void OnSlider(unsigned code, int position);
    void OnCountChosen();
    void OnRestoreDefaults();
    void OnRateChosen(int item);
    void OnRateReset();
    void OnLiftOff(int height);
    void OnSensorOption();
    void OnSleepChosen();
    void OnSwitch(unsigned id);
    void OnResponseTyped();

    PageHost* host_ = nullptr;
    DUI::MControl* container_ = nullptr;
    DUI::MPicture* background_ = nullptr;
    DUI::DPIControl* levels_ = nullptr;
    DUI::DPISlider* slider_ = nullptr;
    DUI::MComboBox* count_box_ = nullptr;
    DUI::ReporteCtrl* rate_ = nullptr;
    DUI::CRadioButton* lift_[2] = {nullptr, nullptr};
    DUI::CCheckButton* sensor_[3] = {nullptr, nullptr, nullptr};
    DUI::NumberEdit* response_ = nullptr;
    DUI::CCheckButton* wake_ = nullptr;
    DUI::CCheckButton* light_off_ = nullptr;
    DUI::MComboBox* sleep_ = nullptr;

    std::wstring device_key_;
    int selected_ = 0;
    int count_ = 0;
};

}  // namespace pellora
