#pragma once
// A page whose controls have not been written yet: it owns its container and its identifiers,
// so the window's navigation and routing work the same as with a finished page.

#include "pages/page.h"

namespace pellora {

class EmptyPage final : public Page {
  public:
    using Page::Page;
    void Build(PageHost& host, DUI::MControl& container) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    int messages_seen() const { return messages_; }

  private:
    int messages_ = 0;
};

}  // namespace pellora
