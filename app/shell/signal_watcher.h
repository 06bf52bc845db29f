#pragma once
// SIGTERM and SIGINT (a logout, Ctrl+C in a terminal) end the program the way its own exits do,
// so a change still queued for the mouse is sent. The signals are blocked in every thread and
// taken by one thread of our own, which hands them on; nothing runs in a signal handler.
//
// Block() must run before any other thread starts, so that the threads inherit the mask.

#include <functional>
#include <thread>

namespace pellora {

class SignalWatcher {
  public:
    static void Block();

    SignalWatcher() = default;
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // `on_signal` runs on the watcher's thread, once per signal.
    void Start(std::function<void(int signal)> on_signal);
    void Stop();

  private:
    std::thread thread_;
    std::function<void(int)> on_signal_;
};

}  // namespace pellora
