#pragma once
// The main window on the headless backend over an application core: the simulated bus with the
// default mice (none plugged until a test plugs one), a manual clock, store and settings in a
// temporary folder, no tray unless a test says otherwise, and a recorder in place of ending the
// program.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/clock.h"
#include "base/text.h"
#include "core/app_core.h"
#include "files/app_config.h"
#include "files/device_catalog.h"
#include "files/language.h"
#include "platform/folders.h"
#include "platform/settings_file.h"
#include "shell/device_main_dlg.h"
#include "shell/main_window_ids.h"
#include "sim_bus.h"
#include "sim_models.h"
#include "store/device_database.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "tessel/core/manager.h"
#include "tessel/platform/window.h"

namespace pellora::testing {

using sim::Link;

class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest() {
        DUI::UseBackend(DUI::BackendKind::Headless);
        DUI::SetPlatformClock(&clock);
        ConfigureFolders({.app_dir = std::filesystem::path(PELLORA_TEST_APP_DIR),
                          .data_dir = dir.path() / "data",
                          .config_dir = dir.path() / "config"});
        EnsureDirectory(dir.path() / "config");
        DUI::Manager::SetExeFolder(DUI::Utf8ToWide(PELLORA_TEST_APP_DIR "/"));
        ReadAppConfig();
        ChooseLanguage(kLanguageEnglish);
        NewBus();
    }
    ~MainWindowTest() override {
        Stop();
        DUI::SetPlatformClock(nullptr);
        ConfigureFolders({});
    }

    // A bus with every default mouse switched on and nothing plugged; the next Start hands it
    // to the core.
    void NewBus() {
        owned_bus = std::make_unique<sim::SimulatedBus>(clock);
        bus = owned_bus.get();
        for (const sim::SimModel& m : sim::DefaultModels()) {
            bus->AddMouse(m);
        }
    }

    // Tears the window down as the program does, then the core.
    void Stop() {
        if (window) {
            window->CloseMainWindow();
            DUI::MWindow::PumpUntilIdle();
        }
        core.reset();
        window.reset();
    }

    ShellHooks Hooks() {
        ShellHooks h;
        h.window_ready = [this] { ++ready_calls; };
        h.add_tray = [this] { return tray_host; };
        h.remove_tray = [this] { ++tray_removals; };
        h.tray_visible = [this] { return tray_host; };
        h.open_url = [this](const std::wstring& url) { opened.push_back(url); };
        h.end_program = [this](int code) { ends.push_back(code); };
        h.open_mouse_settings = [this] { ++mouse_settings_opened; };
        // Questions are answered with box_answer; file requests with chosen_path.
        if (answer_boxes) {
            h.message_box = [this](const std::wstring& text, const std::wstring& title, int style) {
                boxes.push_back({text, title, style});
                return box_answer;
            };
        }
        h.choose_file = [this](const FileRequest& request, unsigned long, FileChosen done) {
            file_requests.push_back(request);
            done(chosen_path);
        };
        return h;
    }

    // Creates the window (which starts the worker) and waits for the first refresh.
    template <class Window = DeviceMainDlg>
    void Start() {
        Create<Window>();
        window->ShowWindow(DUI::SW_SHOW);
        Settle();
    }

    // The window created (its worker started) but not shown, and no message run.
    template <class Window = DeviceMainDlg>
    void Create() {
        if (!owned_bus) {
            NewBus();
        }
        window = std::make_unique<Window>(Hooks());
        AppCoreOptions options;
        options.backend = std::move(owned_bus);
        options.clock = &clock;
        options.view = window.get();
        core = std::make_unique<AppCore>(std::move(options));
        std::string error;
        ASSERT_TRUE(core->Assemble(error)) << error;
        ChooseLanguage(kLanguageEnglish);
        window->AttachCore(*core);
        ASSERT_TRUE(window->CreateMainWindow());
    }

    // Pumps the window thread until the worker has nothing queued, then runs what it posted.
    void Settle() {
        ASSERT_TRUE(WaitFor([&] {
            DUI::MWindow::PumpUntilIdle();
            return window->Worker()->WaitUntilIdle(std::chrono::milliseconds(0));
        }));
        DUI::MWindow::PumpUntilIdle();
    }

    long Send(unsigned msg, unsigned wParam, long lParam) {
        return window->OnWindowMessage(msg, wParam, lParam);
    }
    long Click(unsigned id) { return window->OnMessage(id, mainwnd::kClicked, 0, 0); }
    // Clicks the device list and waits until the worker has opened the chosen model.
    void OpenSelected() {
        const int before = window->DevicesOpened();
        Click(mainwnd::kDeviceList);
        ASSERT_TRUE(WaitFor([&] {
            DUI::MWindow::PumpUntilIdle();
            return window->DevicesOpened() > before;
        }));
        Settle();
    }
    void ChooseTab(int index) { window->OnMessage(mainwnd::kTabStrip, 1, index, 0); }
    bool Shown(unsigned id) { return window->IsShown(id); }

    // Plugs or unplugs a mouse and hands the broadcast to the window as the hot-plug source
    // would, from another thread.
    void Replug(int type, Link link, bool plug) {
        std::vector<std::pair<DeviceBroadcast, int>> events;
        bus->Start([&](const DeviceBroadcast& b, int event) { events.emplace_back(b, event); });
        plug ? bus->Plug(type, link) : bus->Unplug(type, link);
        bus->Stop();
        std::thread source([&] {
            for (const auto& [b, event] : events) {
                window->PostDeviceChange(b, event);
            }
        });
        source.join();
        Settle();
    }

    TempDir dir{"pellora-window"};
    DUI::ManualClock clock;
    std::unique_ptr<sim::SimulatedBus> owned_bus;
    sim::SimulatedBus* bus = nullptr;  // owned by the core once started
    std::unique_ptr<DeviceMainDlg> window;
    std::unique_ptr<AppCore> core;
    bool tray_host = false;
    int ready_calls = 0;
    int tray_removals = 0;
    std::vector<std::wstring> opened;
    std::vector<int> ends;
    int mouse_settings_opened = 0;
    struct Box {
        std::wstring text;
        std::wstring title;
        int style = 0;
    };
    std::vector<Box> boxes;
    // False: questions open the real (modal) message box.
    bool answer_boxes = true;
    int box_answer = 1;
    std::vector<FileRequest> file_requests;
    std::wstring chosen_path;
};

}  // namespace pellora::testing
