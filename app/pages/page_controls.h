#pragma once
// The controls a page made in its container, by identifier: made through the container's
// factory, looked up, labelled, shown and placed. The container owns them; this only indexes.

#include <map>
#include <string>

#include "tessel/core/mpanel.h"

namespace pellora {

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
