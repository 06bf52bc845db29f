#pragma once
// A thread running a GLib main loop on a main context of its own. D-Bus services and calls made
// from it dispatch there, so they never run on, nor wait for, the window thread.

#include <functional>
#include <mutex>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;

namespace pellora {

class GlibThread {
  public:
    GlibThread();
    ~GlibThread();  // stops the loop and joins
    GlibThread(const GlibThread&) = delete;
    GlibThread& operator=(const GlibThread&) = delete;

    // Runs `task` on the loop's thread with the context as its thread default; tasks run in the
    // order given. False, and nothing runs, once stopped.
    bool Post(std::function<void()> task);
    // Runs `task` there and waits for it; runs it at once when called on the loop's thread, and
    // not at all once stopped.
    void Run(const std::function<void()>& task);
    // Lets the queued tasks run, then ends the loop and joins. Never call it from the loop's
    // thread.
    void Stop();

    bool OnLoopThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    GMainContext* context() const { return context_; }

  private:
    GMainContext* context_;
    GMainLoop* loop_;
    std::thread thread_;
    std::mutex mutex_;
    bool stopped_ = false;
};

}  // namespace pellora
