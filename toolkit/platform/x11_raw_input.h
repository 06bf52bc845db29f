#pragma once
// The system-wide raw input source on X11: a connection and a thread of its own listen to the X
// server's raw key and button events of the master devices, whichever program has the focus.

#include <functional>
#include <memory>

#include "tessel/platform/raw_input.h"

namespace DUI::detail {

using RawSink = std::function<void(const RAWINPUT&)>;

class SystemRawSource {
  public:
    virtual ~SystemRawSource() = default;  // stops listening; no call of the sink after it
};

// False under Wayland (XWayland hears only its own clients), without a display, or without the
// X input extension 2.
bool X11RawInputAvailable();
// Null when unavailable. The sink is called on the source's thread.
std::unique_ptr<SystemRawSource> StartX11RawSource(RawSink sink);

}  // namespace DUI::detail
