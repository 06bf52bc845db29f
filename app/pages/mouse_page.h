#pragma once
// The mouse-settings tab (container 55): the firmware version with the upgrade button, the
// receiver's state, and the factory reset (whose button, 250, the frame answers).

#include "pages/page.h"
#include "pages/page_controls.h"
#include "update/firmware_version.h"

namespace pellora {

class MousePage final : public Page {
  public:
    enum ControlId : unsigned {
        kBackground = 192,
        kCaptionBand = 193,
        kTitle = 194,
        kFirmwarePanel = 237,
        kReceiverPanel = 238,
        kResetPanel = 239,
        kVersionLine = 243,
        kReceiverText = 244,
        kResetText = 245,
        kUpdateStatus = 246,
        kReceiverStatus = 247,
        kUpgrade = 248,
        kReceiverCheck = 249,
        kReset = 250,
    };

    MousePage(std::string name, unsigned container_id);

    void Build(PageHost& host, DUI::MControl& container) override;
    void Layout(DUI::CRect container, float scale) override;
    void ReloadTexts() override;
    void ShowFirmwareStatus(const FirmwareStatus& status) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

    DUI::MControl* Control(unsigned id) const { return controls_.Get(id); }

  private:
    void OnUpgrade();

    PageHost* host_ = nullptr;
    PageControls controls_;
    FirmwareStatus firmware_;
};

}  // namespace pellora
