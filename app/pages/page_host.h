#pragma once
// What the main window offers its pages. A page reads and writes the active profile's settings
// through the store, asks the worker for the send with QueueTask, and never talks to the device
// manager or the command catalogue itself.

#include <string>

#include "base/clock.h"

namespace pellora {

class DeviceDatabase;

// ShowMessageBox: a notice with one button, a question with two; the answer of the cancelling
// button (and of a box closed any other way).
inline constexpr int kMessageOneButton = 0;
inline constexpr int kMessageTwoButtons = 4;
inline constexpr int kMessageCancel = 2;

class PageHost {
  public:
    virtual ~PageHost() = default;

    // The active profile's settings in the store.
    virtual DeviceDatabase& Store() = 0;
    virtual int ActiveProfile() const = 0;
    // Asks the worker to send what was just stored (a task code).
    virtual void QueueTask(int code) = 0;
    // The "saving" pop-up, when the model shows it.
    virtual void ShowSaveTip() = 0;
    // A question or a notice; returns the closing code (2 means cancel).
    virtual int ShowMessageBox(const std::wstring& text, int buttons) = 0;
    // Language text `id` of the current language.
    virtual std::wstring GetText(int id) const = 0;
    virtual DUI::Clock& Clock() = 0;
    virtual void OpenUrl(const std::wstring& url) = 0;
    // Window height / 788, for the pages' own geometry.
    virtual float Scale() const = 0;

    // The effect the next lighting write (task 8) sends.
    virtual void SetLightMode(int mode) { (void)mode; }
    // The current mouse is connected and answering.
    virtual bool DeviceOnline() const { return false; }
    // Re-applies every text of the window and its pages (the language changed).
    virtual void ReloadTexts() {}
    // Asks the update service about the current mouse's firmware now.
    virtual void CheckForUpdates() {}
    // Offers the newer firmware found by the last check again.
    virtual void OfferUpdate() {}
};

}  // namespace pellora
