#pragma once
// One configuration page of the main window. It lives in a container the window made for it,
// builds its controls there, and answers the notifications of the identifiers it declares.
// Everything it needs from the rest of the program comes through its PageHost.

#include <string>
#include <vector>

#include "tessel/platform/types.h"

namespace DUI {
class MControl;
}

namespace pellora {

struct FirmwareStatus;
struct LoadedModel;
class PageHost;

// Control identifiers first..last (inclusive).
struct IdRange {
    unsigned first = 0;
    unsigned last = 0;
    bool Contains(unsigned id) const { return id >= first && id <= last; }
};

class Page {
  public:
    Page(std::string name, unsigned container_id, std::vector<IdRange> ids)
        : name_(std::move(name)), container_id_(container_id), ids_(std::move(ids)) {}
    virtual ~Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    const std::string& Name() const { return name_; }
    unsigned ContainerId() const { return container_id_; }
    const std::vector<IdRange>& Ids() const { return ids_; }
    bool Owns(unsigned id) const;

    // Creates the page's controls in its container (once, when the window is built).
    virtual void Build(PageHost& host, DUI::MControl& container) = 0;
    // Places the controls for the container's rectangle (window coordinates).
    virtual void Layout(DUI::CRect container, float scale) {
        (void)container;
        (void)scale;
    }
    // Shows what the store holds for the active profile.
    virtual void ReloadFromStore() {}
    // A model became current: its buttons, effects and switches.
    virtual void ApplyModel(const LoadedModel& model) { (void)model; }
    // The interface language changed.
    virtual void ReloadTexts() {}
    // What is known of the current mouse's firmware changed.
    virtual void ShowFirmwareStatus(const FirmwareStatus& status) { (void)status; }
    // A notification of one of the page's identifiers; 1 when handled.
    virtual long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) = 0;

  private:
    std::string name_;
    unsigned container_id_;
    std::vector<IdRange> ids_;
};

}  // namespace pellora
