// The application core as a window would build it: its own view and clock, folders in a
// temporary place, the simulated mouse or a HID layer of the test's own.

#include "core/app_core.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "device/worker/task_codes.h"
#include "platform/folders.h"
#include "platform/settings_file.h"
#include "sim_bus.h"
#include "support/temp_dir.h"

namespace pellora::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kWait = 60s;
constexpr int kCaptionCable = 51;

class AppCoreTest : public ::testing::Test {
  protected:
    AppCoreTest() {
        ConfigureFolders({.app_dir = std::filesystem::path(PELLORA_TEST_APP_DIR),
                          .data_dir = dir.path() / "data",
                          .config_dir = dir.path() / "config"});
        EnsureDirectory(dir.path() / "config");
    }
    ~AppCoreTest() override { ConfigureFolders({}); }

    AppCoreOptions Options() {
        AppCoreOptions options;
        options.clock = &clock;
        options.view = &view;
        return options;
    }

    TempDir dir{"pellora-core"};
    DUI::ManualClock clock;
    HeadlessView view;
};

TEST_F(AppCoreTest, AssemblesStartsAndPreparesTheConnectedModelsStore) {
    AppCoreOptions options = Options();
    options.simulate = "";
    AppCore core(std::move(options));
    std::string error;
    ASSERT_TRUE(core.Assemble(error)) << error;
    ASSERT_NE(core.simulated_bus(), nullptr);
    EXPECT_FALSE(core.catalog().mice.empty());

    core.StartWorker();
    ASSERT_TRUE(core.WaitUntilIdle(kWait));
    EXPECT_TRUE(core.HasDevice());
    // The worker showed on the caller's view, not on the core's own.
    EXPECT_EQ(view.State().link_caption, kCaptionCable);
    EXPECT_EQ(core.headless_view().State().link_caption, 0);
    // The pauses went through the caller's clock.
    EXPECT_GT(clock.total_slept(), 0ms);

    ASSERT_EQ(core.OpenStore(), StoreOutcome::kOpen);
    EXPECT_EQ(core.model().device_type, 1);
    EXPECT_GE(core.profile(), 1);
    ProfileList profiles;
    EXPECT_EQ(core.db().ListProfiles(profiles), 4);
    // The state read filled the model's limits from the device's information block.
    EXPECT_GT(core.limits().sensor_code, 0);
}

TEST_F(AppCoreTest, ABadSimulateValueStopsTheStartWithAReason) {
    AppCoreOptions options = Options();
    options.simulate = "no-such-model";
    AppCore core(std::move(options));
    std::string error;
    EXPECT_FALSE(core.Assemble(error));
    EXPECT_FALSE(error.empty());
}

TEST_F(AppCoreTest, WithoutADeviceTheRememberedModelsStoreOpens) {
    DUI::ManualClock bus_clock;
    {
        AppCoreOptions options = Options();
        options.backend = std::make_unique<sim::SimulatedBus>(bus_clock);  // nothing plugged
        AppCore core(std::move(options));
        std::string error;
        ASSERT_TRUE(core.Assemble(error));
        core.StartWorker();
        ASSERT_TRUE(core.WaitUntilIdle(kWait));
        EXPECT_FALSE(core.HasDevice());
        EXPECT_EQ(core.OpenStore(), StoreOutcome::kNoModel);
    }
    WriteAppRegString(L"DeviceType", L"1");
    AppCoreOptions options = Options();
    options.backend = std::make_unique<sim::SimulatedBus>(bus_clock);
    AppCore core(std::move(options));
    std::string error;
    ASSERT_TRUE(core.Assemble(error));
    core.StartWorker();
    ASSERT_TRUE(core.WaitUntilIdle(kWait));
    ASSERT_EQ(core.OpenStore(), StoreOutcome::kOpen);
    EXPECT_EQ(core.model().device_type, 1);
    EXPECT_GE(core.profile(), 1);
}

}  // namespace
}  // namespace pellora::testing
