#pragma once
// Making a page's controls in its container, and placing them in design coordinates: every
// page is drawn for the window's design size and scaled with the window.

#include "tessel/core/mpanel.h"

namespace pellora {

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

}  // namespace pellora
