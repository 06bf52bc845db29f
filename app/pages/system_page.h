#pragma once
// The system settings view (container 56): the interface language, starting with the session
// and minimised, what the close button does, the firmware version with the update check, and
// the program's links. The return button, the reset button and the links are the frame's.

#include "pages/page.h"
#include "pages/page_controls.h"
#include "update/firmware_version.h"

namespace pellora {

class SystemPage final : public Page {
  public:
    enum ControlId : unsigned {
        kBackground = 272,
        kReturn = 273,
        kVersionLine = 274,
        kUpdateStatus = 275,
        kCheckUpdates = 276,
        kReset = 277,
        kLanguageLabel = 278,
        kLanguageList = 279,
        kStartupLabel = 280,
        kAutorun = 281,
        kAutorunMinimised = 282,
        kSeparator1 = 283,
        kSeparator2 = 284,
        kExitLabel = 285,
        kExitToTray = 286,
        kExitProgram = 287,
        kCopyright = 288,
        kWebsite = 289,
        kFeedback = 290,
        kQa = 291,
    };

    SystemPage(std::string name, unsigned container_id);

    void Build(PageHost& host, DUI::MControl& container) override;
    void Layout(DUI::CRect container, float scale) override;
    void ReloadTexts() override;
    void ShowFirmwareStatus(const FirmwareStatus& status) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;

    // The stored choices shown again (autorun entry, exit mode, language).
    void ShowStoredChoices();
    DUI::MControl* Control(unsigned id) const { return controls_.Get(id); }

  private:
    void OnLanguage();
    void OnAutorun();
    void OnAutorunMinimised();
    void OnExitMode();

    PageHost* host_ = nullptr;
    PageControls controls_;
    FirmwareStatus firmware_;
};

// The version line and the status line the pages show for a firmware status.
std::wstring FirmwareVersionLine(const PageHost& host, const FirmwareStatus& status);
std::wstring FirmwareStatusLine(const PageHost& host, const FirmwareStatus& status);

}  // namespace pellora
