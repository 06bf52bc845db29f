/*
 * Blocks SIGTERM, SIGINT and a private wake signal, then takes them one at a time on its own
 * thread with sigwait and hands the outside ones to a callback. Stop sets a shared flag and sends
 * the wake signal to that thread, so sigwait returns and the loop ends.
 */
#include "shell/signal_watcher.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace pellora {

namespace {

// Wakes the watcher when it is stopped; never sent from outside.
constexpr int kWakeSignal = SIGUSR2;

sigset_t WatchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, kWakeSignal);
    return set;
}

std::atomic<bool> g_stopping{false};

}  // namespace

void SignalWatcher::Block() {
    const sigset_t set = WatchedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SignalWatcher::~SignalWatcher() {
    Stop();
}

void SignalWatcher::Start(std::function<void(int)> on_signal) {
    if (thread_.joinable()) {
        return;
    }
    on_signal_ = std::move(on_signal);
    g_stopping = false;
    thread_ = std::thread([this] {
        const sigset_t set = WatchedSignals();
        while (true) {
            int signal = 0;
            // A failed wait delivers no signal, so the loop just waits again.
            if (sigwait(&set, &signal) != 0) {
                continue;
            }
            // Checked after each wait, so the signal sent by Stop ends the thread instead of
            // reaching the callback.
            if (g_stopping) {
                return;
            }
            if (signal != kWakeSignal && on_signal_) {
                on_signal_(signal);
            }
        }
    });
}

void SignalWatcher::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    g_stopping = true;
    pthread_kill(thread_.native_handle(), kWakeSignal);
    thread_.join();
}

}  // namespace pellora
