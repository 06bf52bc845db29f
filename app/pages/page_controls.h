#pragma once
// Making a page's controls in its container and placing them in design coordinates (every page
// is drawn for the window's design size and scaled with the window), and PageControls, which
// indexes the controls a page made by identifier. The container owns the controls.

#include <map>
#include <string>

#include "tessel/core/mpanel.h"

namespace pellora {

// "img_edit.png" holds the edit field's four states side by side.
inline constexpr int kEditImageStates = 4;
// "img_button.png" (and the other button pictures of the pages) hold four states.
inline constexpr int kButtonImageStates = 4;
// Notification code of a click, as every toolkit button sends it.
inline constexpr unsigned kControlClicked = 2;

// A control made by class name in `container`, cast to what the caller configures; null when the
// container cannot hold controls or the factory does not know the class.
template <class T>
T* MakeIn(DUI::MControl& container, const wchar_t* class_name, unsigned id,
          const wchar_t* title = L"", bool visible = true) {
    auto* panel = dynamic_cast<DUI::MPanel*>(&container);
    if (panel == nullptr) {
        return nullptr;
    }
    return dynamic_cast<T*>(
        panel->CreateControl(class_name, id, DUI::CRect(), title, visible ? 1 : 0, 1));
}

// A rectangle given in design pixels relative to the container's top-left corner, in window
// pixels for the container at `origin` and the window's scale.
inline DUI::CRect Place(DUI::CPoint origin, float scale, int left, int top, int right, int bottom) {
    const auto s = [scale](int v) { return static_cast<int>(static_cast<float>(v) * scale); };
    return DUI::CRect(origin.x + s(left), origin.y + s(top), origin.x + s(right),
                      origin.y + s(bottom));
}

class PageControls {
  public:
    void Attach(DUI::MControl& container) { container_ = dynamic_cast<DUI::MPanel*>(&container); }

    // An area is drawn beneath the controls and never hit (backgrounds, separators).
    template <class T>
    T* Make(const wchar_t* class_name, unsigned id, bool area = false) {
        if (container_ == nullptr) {
            return nullptr;
        }
        DUI::MControl* made =
            area ? container_->CreateArea(class_name, id, DUI::CRect(), L"", 1, 1)
                 : container_->CreateControl(class_name, id, DUI::CRect(), L"", 1, 1);
        if (made != nullptr) {
            controls_[id] = made;
        }
        return dynamic_cast<T*>(made);
    }

    DUI::MControl* Get(unsigned id) const {
        const auto it = controls_.find(id);
        return it != controls_.end() ? it->second : nullptr;
    }
    template <class T>
    T* As(unsigned id) const {
        return dynamic_cast<T*>(Get(id));
    }

    void SetText(unsigned id, const std::wstring& text) const {
        if (auto* c = As<DUI::MControlFont>(id)) {
            c->SetTitle(text.c_str());
        }
    }
    void Show(unsigned id, bool shown) const {
        if (DUI::MControl* c = Get(id)) {
            c->SetVisible(shown ? 1 : 0);
        }
    }
    void Place(unsigned id, DUI::CRect rect) const {
        if (DUI::MControl* c = Get(id)) {
            c->SetRect(rect);
        }
    }

  private:
    DUI::MPanel* container_ = nullptr;
    std::map<unsigned, DUI::MControl*> controls_;
};

}  // namespace pellora
