#pragma once
// Work other threads hand to the window thread. The device worker, the hot-plug source and the
// signal watcher never touch window state themselves: they post a function here, and the
// window runs it when it takes its wake-up message. Posting never waits for the window.
//
// Functions posted after Detach are dropped, so nothing runs on a window that is going away.

#include <deque>
#include <functional>
#include <mutex>

#include "tessel/platform/types.h"

namespace pellora {

class UiQueue {
  public:
    // The window that runs the functions and the message that wakes it.
    void Attach(DUI::HWND hwnd, DUI::UINT wake_message);
    void Detach();

    // Any thread.
    void Post(std::function<void()> fn);
    // Window thread: runs what was posted until now; returns how many ran.
    int RunPending();
    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    DUI::HWND hwnd_ = nullptr;
    DUI::UINT wake_message_ = 0;
    bool wake_posted_ = false;
};

}  // namespace pellora
