/*
 * Queues functions from any thread under one mutex and wakes the attached window with a posted
 * message. The window thread swaps out the whole queue and runs it outside the lock, so a running
 * function may Post again without deadlock.
 */
#include "shell/ui_queue.h"

#include "tessel/platform/window.h"

namespace pellora {

void UiQueue::Attach(DUI::HWND hwnd, DUI::UINT wake_message) {
    std::lock_guard lock(mutex_);
    hwnd_ = hwnd;
    wake_message_ = wake_message;
    wake_posted_ = false;
    if (!queue_.empty() && hwnd_ != nullptr) {
        wake_posted_ = DUI::PostMessageW(hwnd_, wake_message_, 0, 0);
    }
}

void UiQueue::Detach() {
    // Declared before the lock, so the dropped functions are destroyed after the mutex is
    // released.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    hwnd_ = nullptr;
    dropped.swap(queue_);
}

void UiQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (hwnd_ == nullptr) {
        return;
    }
    queue_.push_back(std::move(fn));
    // One wake-up message covers everything queued until the window runs it.
    if (!wake_posted_) {
        wake_posted_ = DUI::PostMessageW(hwnd_, wake_message_, 0, 0);
    }
}

int UiQueue::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
        // Cleared in the same locked step as the swap, so a Post made after it sends a fresh wake
        // message.
        wake_posted_ = false;
    }
    int ran = 0;
    for (auto& fn : batch) {
        fn();
        ++ran;
    }
    return ran;
}

std::size_t UiQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace pellora
