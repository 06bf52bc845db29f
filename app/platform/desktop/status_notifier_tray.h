#pragma once
// The tray icon on Linux desktops: a StatusNotifierItem with a small com.canonical.dbusmenu
// menu, registered with the org.kde.StatusNotifierWatcher of the session bus.
//
// Everything D-Bus happens on a thread of its own (GlibThread); no call here waits for the bus.
// The watcher is followed as it comes and goes: a watcher that appears later (a panel started
// after the program, a restarted shell) is given the item again.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/tray.h"

namespace pellora {

class GlibThread;

class StatusNotifierTray : public Tray {
  public:
    // `bus_address` empty: the session bus. Tests pass a private bus's address.
    explicit StatusNotifierTray(TraySetup setup, std::string bus_address = {});
    // Joins the D-Bus thread: never destroy the tray from one of its own callbacks (Remove()
    // from there is fine).
    ~StatusNotifierTray() override;

    void Add() override;
    void Remove() override;
    bool HasHost() const override { return has_host_; }
    void SetMenuLabels(const std::wstring& exit_label, const std::wstring& about_label) override;

    // The bus name the item is published under (empty before Add).
    std::string ServiceName() const;

    struct State;  // lives on the D-Bus thread

  private:
    std::unique_ptr<GlibThread> thread_;
    std::shared_ptr<State> state_;
    std::atomic<bool> has_host_{false};
    std::atomic<bool> added_{false};
    std::atomic<bool> removed_{false};
};

}  // namespace pellora
