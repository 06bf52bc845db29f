#pragma once
// A tray that shows nothing, for tests and for running without any desktop: it counts what the
// window asks of it and lets a test play the user's clicks.

#include <atomic>
#include <string>

#include "platform/tray.h"

namespace pellora {

class NullTray : public Tray {
  public:
    explicit NullTray(TraySetup setup = {}, bool has_host = true)
        : setup_(std::move(setup)), has_host_(has_host) {}

    void Add() override { ++adds_; }
    void Remove() override {
        if (!removed_.exchange(true)) {
            ++removals_;
        }
    }
    bool HasHost() const override { return has_host_; }
    void SetMenuLabels(const std::wstring& exit_label, const std::wstring& about_label) override {
        setup_.exit_label = exit_label;
        setup_.about_label = about_label;
    }

    // A host appearing or going away.
    void SetHasHost(bool has_host) {
        has_host_ = has_host;
        if (setup_.events.host_changed) {
            setup_.events.host_changed(has_host);
        }
    }
    void ClickIcon(int x = 0, int y = 0) {
        if (setup_.events.activate) {
            setup_.events.activate(x, y);
        }
    }
    void RequestContextMenu(int x, int y) {
        if (setup_.events.context_menu) {
            setup_.events.context_menu(x, y);
        }
    }
    void ChooseMenuItem(int command) {
        if (setup_.events.command) {
            setup_.events.command(command);
        }
    }

    int adds() const { return adds_; }
    int removals() const { return removals_; }
    const TraySetup& setup() const { return setup_; }

  private:
    TraySetup setup_;
    std::atomic<bool> has_host_;
    std::atomic<int> adds_{0};
    std::atomic<int> removals_{0};
    std::atomic<bool> removed_{false};
};

}  // namespace pellora
