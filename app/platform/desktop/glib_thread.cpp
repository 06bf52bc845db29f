/*
 * Runs a GLib main loop on a thread and context of its own. Post wraps each task in a heap
 * std::function inside a one-shot idle source on that context. Run blocks on a condition variable
 * until such a task has run. Stop queues a lower-priority quit source and then joins. mutex_ and
 * stopped_ keep Post and Stop from racing.
 */
#include "platform/desktop/glib_thread.h"

#include <glib.h>

#include <condition_variable>
#include <memory>

namespace pellora {
namespace {

// Returns G_SOURCE_REMOVE so each task runs once; DeleteTask, the destroy notify, then frees the
// std::function.
gboolean RunTask(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void DeleteTask(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

GlibThread::GlibThread() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([this] {
        // Made the thread default so that sources created by tasks, such as D-Bus replies and
        // signal subscriptions, attach to this context.
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        // Sources still attached (pending replies, name watches) are finished with the context.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    });
}

GlibThread::~GlibThread() {
    Stop();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

bool GlibThread::Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopped_) {
        return false;
    }
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, RunTask, new std::function<void()>(std::move(task)), DeleteTask);
    g_source_attach(source, context_);
    g_source_unref(source);
    return true;
}

void GlibThread::Run(const std::function<void()>& task) {
    if (OnLoopThread()) {
        task();
        return;
    }
    // Held by both this frame and the task. Capturing `task` by reference is sound only because
    // this call waits until it has run.
    auto done = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    auto finished = std::make_shared<bool>(false);
    const bool posted = Post([&task, done, finished] {
        task();
        std::lock_guard lock(done->first);
        *finished = true;
        done->second.notify_all();
    });
    // Once stopped, the task is dropped and this returns without running it.
    if (!posted) {
        return;
    }
    std::unique_lock lock(done->first);
    done->second.wait(lock, [&] { return *finished; });
}

void GlibThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            return;
        }
        // Queued after every task posted so far, so those still run.
        GSource* source = g_idle_source_new();
        // Low priority: the default-priority task sources are dispatched first, so the loop quits
        // only after them.
        g_source_set_priority(source, G_PRIORITY_LOW);
        g_source_set_callback(
            source,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_, nullptr);
        g_source_attach(source, context_);
        g_source_unref(source);
        stopped_ = true;
    }
    // Joined outside the lock: a task calling Post during the drain would otherwise block on
    // mutex_ forever.
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace pellora
