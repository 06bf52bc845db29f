// The main window on the simulated mouse with the real clock, off-screen.
//
// ColdStartToFirstFrame: from reading the configuration to the first frame presented. Target
// 200 ms on the development machine; the first frame never waits for the device's state read
// (whose protocol pauses alone take about 600 ms on the worker thread).
//
// IdleCpu/hidden and IdleCpu/shown: the process's CPU time while the window idles for three
// seconds with the mouse connected, as a percentage of one core ("cpu_percent"). Target below
// 0.5 %: the worker's poll and the animation timer must not keep the process busy.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/text.h"
#include "core/app_core.h"
#include "files/language.h"
#include "platform/folders.h"
#include "shell/device_main_dlg.h"
#include "sim_bus.h"
#include "sim_models.h"
#include "tessel/core/manager.h"
#include "tessel/platform/window.h"

namespace {

namespace fs = std::filesystem;
using namespace pellora;

constexpr std::chrono::seconds kIdleSpan{3};

struct Session {
    Session() {
        DUI::UseBackend(DUI::BackendKind::Headless);
        folder = fs::temp_directory_path() / ("pellora-bench-shell-" + std::to_string(::getpid()));
        fs::create_directories(folder / "config");
        ConfigureFolders({.app_dir = fs::path(PELLORA_BENCH_APP_DIR),
                          .data_dir = folder / "data",
                          .config_dir = folder / "config"});
        DUI::Manager::SetExeFolder(DUI::Utf8ToWide(PELLORA_BENCH_APP_DIR "/"));
    }
    ~Session() {
        ConfigureFolders({});
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A fresh core on the simulated mouse (plugged by cable) and the window on it.
    void Open() {
        auto bus = std::make_unique<sim::SimulatedBus>(DUI::Clock::Real());
        for (const sim::SimModel& m : sim::DefaultModels()) {
            bus->AddMouse(m);
        }
        bus->Plug(1, sim::Link::kCable);
        window = std::make_unique<DeviceMainDlg>(ShellHooks{});
        AppCoreOptions options;
        options.backend = std::move(bus);
        options.view = window.get();
        core = std::make_unique<AppCore>(std::move(options));
        std::string error;
        core->Assemble(error);
        ChooseLanguage(kLanguageEnglish);
        window->AttachCore(*core);
        window->CreateMainWindow();
    }
    void Close() {
        window->CloseMainWindow();
        DUI::MWindow::PumpUntilIdle();
        core.reset();
        window.reset();
    }

    fs::path folder;
    std::unique_ptr<DeviceMainDlg> window;
    std::unique_ptr<AppCore> core;
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void ColdStartToFirstFrame(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        session.Open();
        session.window->ShowWindow(DUI::SW_SHOW);
        DUI::MWindow::PumpUntilIdle();
        benchmark::DoNotOptimize(DUI::GetWindowFrame(session.window->GetSafeHwnd()));
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void IdleCpu(benchmark::State& state) {
    const bool shown = state.range(0) != 0;
    Session session;
    session.Open();
    DeviceMainDlg* window = session.window.get();
    window->ShowWindow(shown ? DUI::SW_SHOW : DUI::SW_HIDE);
    // Let the start-up read finish before measuring the idle time.
    window->Worker()->WaitUntilIdle(std::chrono::seconds(30));
    DUI::MWindow::PumpUntilIdle();
    double percent = 0;
    for (auto _ : state) {
        std::thread stopper([&] {
            std::this_thread::sleep_for(kIdleSpan);
            window->Posted().Post([] { DUI::PostQuitMessage(0); });
        });
        const double cpu_before = ProcessCpuSeconds();
        const auto wall_before = std::chrono::steady_clock::now();
        DUI::MSG msg;
        while (DUI::GetMessageW(&msg)) {
            DUI::TranslateMessage(&msg);
            DUI::DispatchMessageW(&msg);
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
        percent = 100.0 * (ProcessCpuSeconds() - cpu_before) / wall;
        stopper.join();
    }
    state.counters["cpu_percent"] = percent;
    session.Close();
}
BENCHMARK(IdleCpu)->ArgName("shown")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
