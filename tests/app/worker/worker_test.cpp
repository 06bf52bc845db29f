// Task dispatch, the connect sequences, the state read and the unsolicited reports.

#include "worker_fixture.h"

#include "device/frame.h"
#include "platform/settings_file.h"
#include "support/wait.h"

namespace pellora::testing {
namespace {

// One producer thread appends 0 to 999 while this thread spins taking codes. Position-by-position
// equality proves first-in-first-out order across threads. The zero-wait WaitIdle is checked only
// after every taken code has been marked Done.
TEST(TaskQueue, FirstInFirstOutAcrossThreads) {
    TaskQueue queue;
    std::thread producer([&] {
        for (int i = 0; i < 1000; ++i)
            queue.Append(i);
    });
    std::vector<int> taken;
    while (taken.size() < 1000) {
        if (auto code = queue.TakeFront()) {
            taken.push_back(*code);
            queue.Done();
        }
    }
    producer.join();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(taken[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(queue.WaitIdle(0ms));
}

// Start with a type-1 mouse on a cable is checked in several ways: the model key and sensor
// parameters it loads, the DeviceType it persists, and the opened database. The view is also
// expected to apply the model once, refresh the page twice and check the version once.
TEST_F(WorkerTest, StartFindsTheMouseLoadsTheModelAndReadsOnce) {
    bus.Plug(1, Link::kCable);
    Task(task::kStart);
    const WorkerSnapshot s = worker->Snapshot();
    EXPECT_TRUE(s.devices_present);
    EXPECT_TRUE(s.link_up);
    EXPECT_EQ(s.link_flag, 1);
    EXPECT_EQ(s.current_type, 1);
    EXPECT_EQ(s.model.device_key, L"vx7");
    EXPECT_TRUE(s.model.has_lighting());
    EXPECT_EQ(s.params.sensor_code, 37);
    EXPECT_EQ(s.params.dpi_max, 10000);
    EXPECT_EQ(s.params.rate_ceiling, 7);  // VX7 reports 0x40
    EXPECT_EQ(ReadAppRegInt(L"DeviceType"), 1);
    EXPECT_TRUE(db.IsOpened());

    const HeadlessState v = view.State();
    EXPECT_EQ(v.link_caption, 51);
    EXPECT_EQ(v.selected, 1);
    EXPECT_EQ(v.battery_level, 80);
    EXPECT_EQ(v.dpi_positions, 60);
    EXPECT_EQ(v.models_applied, 1);
    EXPECT_EQ(v.page_refreshes, 2);
    EXPECT_EQ(v.version_checks, 1);
    EXPECT_GE(v.firmware_release, 0);

    // The settings came from the mouse: its factory DPI levels, not the store's defaults.
    EXPECT_EQ(Get(L"dpi_group0_value"), 400);
    // Every command since the fixture began is filtered down to the 0x11 to 0x17 range, which must
    // come out as exactly one of each, ascending. A repeated or reordered read would change the
    // filtered vector.
    const std::vector<uint8_t> reads{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
    auto codes = CommandsSince(0);
    std::vector<uint8_t> settings_reads;
    for (uint8_t c : codes) {
        if (c >= 0x11 && c <= 0x17)
            settings_reads.push_back(c);
    }
    EXPECT_EQ(settings_reads, reads);

    // A later connect refreshes battery and link only.
    const std::size_t mark = Mark();
    // Only kCommandDeviceInfo may follow the mark. read_once staying {1} shows the type-1 settings
    // read was not run again.
    Task(task::kArrived);
    for (uint8_t c : CommandsSince(mark))
        EXPECT_EQ(c, kCommandDeviceInfo);
    EXPECT_EQ(worker->Snapshot().read_once, std::set<int>{1});
}

// Codes 9, 9, 11, 14, 23 and 99 are queued, and each RunOnce takes one. The two 9s each send 0x03
// and the 11 sends 0x02. After draining, the total is still 3 and the queue is empty, so 14, 23
// and 99 sent nothing.
TEST_F(WorkerTest, TasksRunInOrderAndUnknownCodesAreDropped) {
    bus.Plug(1, Link::kCable);
    Task(task::kStart);
    const std::size_t mark = Mark();
    for (int code : {9, 9, 11, 14, 23, 99})
        worker->QueueTask(code);
    worker->RunOnce();
    worker->RunOnce();
    EXPECT_EQ(CommandsSince(mark), (std::vector<uint8_t>{0x03, 0x03}));
    worker->RunOnce();
    EXPECT_EQ(CommandsSince(mark), (std::vector<uint8_t>{0x03, 0x03, 0x02}));
    Drain();
    EXPECT_EQ(CommandsSince(mark).size(), 3u);
    EXPECT_EQ(worker->QueuedTasks(), 0u);
}

// With nothing plugged, Start leaves devices_present false and caption 50. Idle cycles then pause
// nowhere, and the database stays closed.
TEST_F(WorkerTest, NoDeviceMeansNoPolling) {
    Task(task::kStart);
    EXPECT_FALSE(worker->Snapshot().devices_present);
    EXPECT_EQ(view.State().link_caption, 50);
    // Sleeps are cleared so that only the two cycles below are measured.
    clock.clear_sleeps();
    worker->RunOnce();
    worker->RunOnce();
    EXPECT_TRUE(clock.sleeps().empty());  // no 10 ms reads
    EXPECT_FALSE(db.IsOpened());
}

// A DPI button report carries the level in its high nibble and the count in its low nibble. The
// view is told only about the half that differs from the remembered selection.
TEST_F(WorkerTest, DpiButtonReportsUpdateOnlyWhatChanged) {
    bus.Plug(1, Link::kCable);
    Task(task::kStart);
    // This remembers count 2 and index 1. Report 0x32 then means level 3 and count 2, so only the
    // level is new: the index and a pop-up are shown, and the count is not.
    worker->RememberDpiSelection(2, 1);
    ASSERT_TRUE(bus.InjectReport(1, Link::kCable, {kReportDpiButton, 0x32}));
    worker->RunOnce();
    HeadlessState v = view.State();
    EXPECT_EQ(v.dpi_index_shown, 3);
    EXPECT_EQ(v.dpi_count_shown, -1);  // count 2 was already remembered
    EXPECT_EQ(Get(L"dpi_index"), 3);
    EXPECT_EQ(v.dpi_level_value, Get(L"dpi_group3_value"));
    EXPECT_EQ(v.popups, std::vector<int>{Get(L"dpi_group3_value")});  // VX7 shows the pop-up

    // Report 0x35 means level 3 again with count 5, so only the count is shown and stored, and no
    // second pop-up appears.
    ASSERT_TRUE(bus.InjectReport(1, Link::kCable, {kReportDpiButton, 0x35}));
    worker->RunOnce();
    EXPECT_EQ(view.State().dpi_count_shown, 5);
    EXPECT_EQ(Get(L"dpi_count"), 5);
    EXPECT_EQ(view.State().popups.size(), 1u);  // the level did not change
}

// A receiver link report holds a connected flag, a battery byte and a charge byte. A loss updates
// the view, and the first connected report after a loss queues one reconnect, task 2.
TEST_F(WorkerTest, LinkReportsQueueOneReconnectPerLoss) {
    bus.Plug(1, Link::kReceiver);
    Task(task::kStart);
    ASSERT_TRUE(worker->Snapshot().link_up);
    // The battery is kept to show that a connected report with battery byte 0 leaves it as it was.
    const int battery = view.State().battery_level;

    // "Connected" while the latch is set queues nothing; battery byte 0 changes nothing.
    ASSERT_TRUE(bus.InjectReport(1, Link::kReceiver, {kReportLink, 1, 0, 0}));
    worker->RunOnce();
    EXPECT_EQ(worker->QueuedTasks(), 0u);
    EXPECT_EQ(view.State().battery_level, battery);

    // Lost: the link-lost view, the recorder stopped, the device list offline.
    ASSERT_TRUE(bus.InjectReport(1, Link::kReceiver, {kReportLink, 0, 33, 1}));
    worker->RunOnce();
    HeadlessState v = view.State();
    EXPECT_FALSE(worker->Snapshot().link_up);
    EXPECT_EQ(v.link_lost_shown, 1);
    EXPECT_EQ(v.recorder_stops, 1);
    EXPECT_EQ(v.no_device_controls, 1);
    // The lost report's bytes after the flag, 33 and 1, become the battery level and charge state
    // even though the link dropped.
    EXPECT_EQ(v.battery_level, 33);
    EXPECT_EQ(v.charge_state, 1);

    // Two "connected" reports: the first queues task 2, the second (read after the reconnect
    // set the latch again) queues nothing.
    ASSERT_TRUE(bus.InjectReport(1, Link::kReceiver, {kReportLink, 1, 0, 0}));
    ASSERT_TRUE(bus.InjectReport(1, Link::kReceiver, {kReportLink, 1, 0, 0}));
    worker->RunOnce();
    EXPECT_EQ(worker->QueuedTasks(), 1u);
    worker->RunOnce();  // task 2: reconnects
    EXPECT_TRUE(worker->Snapshot().link_up);
    // Spare cycles let the second connected report be read before the queue is checked for
    // emptiness.
    for (int i = 0; i < 3; ++i)
        worker->RunOnce();
    EXPECT_EQ(worker->QueuedTasks(), 0u);
}

// Behind a receiver, switching the mouse off drops the link within one cycle. Switching it back on
// queues exactly one reconnect, which ends with link_flag 1 and caption 52.
TEST_F(WorkerTest, MouseSwitchedOffAndOnBehindTheReceiver) {
    bus.Plug(1, Link::kReceiver);
    Task(task::kStart);
    bus.SetMousePower(1, false);
    worker->RunOnce();
    EXPECT_FALSE(worker->Snapshot().link_up);
    bus.SetMousePower(1, true);
    // Five cycles at most, so a worker that never notices the return fails the count check instead
    // of looping forever.
    for (int i = 0; i < 5 && worker->QueuedTasks() == 0; ++i)
        worker->RunOnce();
    EXPECT_EQ(worker->QueuedTasks(), 1u);
    Drain();
    EXPECT_EQ(worker->Snapshot().link_flag, 1);
    EXPECT_EQ(view.State().link_caption, 52);
}

// Unplugging the cable and running the removal task pauses 500 ms first and shows caption 50. A
// change made while detached fails one send, and re-plugging with the arrival task brings caption
// 51 back.
TEST_F(WorkerTest, RemovalAndReturnOfTheCable) {
    bus.Plug(1, Link::kCable);
    Task(task::kStart);
    bus.Unplug(1, Link::kCable);
    clock.clear_sleeps();
    Task(task::kRemoved);
    // Sleeps were cleared just before, so front() is the removal task's first pause.
    EXPECT_EQ(clock.sleeps().front(), 500ms);
    EXPECT_FALSE(worker->Snapshot().devices_present);
    EXPECT_EQ(view.State().link_caption, 50);
    // A change made meanwhile fails at once, without traffic.
    const int failed = worker->commands().failed_sends();
    Task(task::kPower);
    EXPECT_EQ(worker->commands().failed_sends(), failed + 1);

    bus.Plug(1, Link::kCable);
    Task(task::kArrived);
    EXPECT_TRUE(worker->Snapshot().devices_present);
    EXPECT_EQ(view.State().link_caption, 51);
}

// The DPI defaults task writes the model's defaults to the store and sends 0x03 then 0x04. The
// onboard memory afterwards holds the clamped level and the colours.
TEST_F(WorkerTest, DpiDefaultsComeFromTheModelAndAreSent) {
    bus.Plug(1, Link::kCable);
    Task(task::kStart);
    const std::size_t mark = Mark();
    Task(task::kDpiDefaults);
    EXPECT_EQ(CommandsSince(mark), (std::vector<uint8_t>{0x03, 0x04}));
    EXPECT_EQ(Get(L"dpi_count"), 6);
    EXPECT_EQ(Get(L"dpi_group5_value"), 12000);
    // The store keeps a colour with red in the low byte: "#F10900" becomes 0x0009F1, while the
    // mouse memory holds the bytes F1, 09, 00.
    EXPECT_EQ(Get(L"dpi_group0_rgb"), 0x0009F1);           // "#F10900"
    EXPECT_EQ(worker->Snapshot().params.rate_ceiling, 1);  // the model's default rate code
    sim::OnboardMemory m;
    bus.GetMemory(1, m);
    EXPECT_EQ(m.dpi_raw[5], 59);  // 12000 clamped to 10000
    EXPECT_EQ(m.dpi_colour[0], (sim::Rgb{0xF1, 0x09, 0x00}));
}

// A key binding and a lighting record are saved in the active profile. The restore must then send
// 0x0F, 0x03, 0x04 and 0x07 and leave neither keys nor lights in that profile.
TEST_F(WorkerTest, FactoryRestoreSequence) {
    bus.Plug(1, Link::kCable);
    Task(task::kStart);
    KeyRecord key;
    key.profile = db.GetActiveProfile();
    key.key_code = 2;
    key.macro_type = 9;
    key.macro_value = 1;
    db.SaveKey(key);
    LightRecord light;
    light.profile = db.GetActiveProfile();
    light.mode = 0;
    db.AddLight(light);
    const std::size_t mark = Mark();
    Task(task::kFactoryRestore);
    // 0x0F, DPI levels and colours, power; the lighting record was deleted, so no 0x05.
    EXPECT_EQ(CommandsSince(mark), (std::vector<uint8_t>{0x0F, 0x03, 0x04, 0x07}));
    KeyList keys;
    EXPECT_EQ(db.ListKeys(db.GetActiveProfile(), keys), 0);
    EXPECT_EQ(db.CountLights(db.GetActiveProfile()), 0);
}

// SelectModel only queues the request, and the worker's next cycle carries it out. Choosing the
// receiver's own model runs the switch each time, but loads the model only when it changes.
TEST_F(WorkerTest, SelectingAModelBehindAReceiverQueuesTheSwitch) {
    bus.Plug(1, Link::kReceiver);
    Task(task::kStart);
    ASSERT_EQ(worker->Snapshot().current_type, 1);
    worker->SelectModel(2);  // not attached
    // The request waits for the worker's next cycle; nothing changed on the caller's thread.
    EXPECT_EQ(worker->Snapshot().current_type, 1);
    worker->RunOnce();
    EXPECT_EQ(ReadAppRegInt(L"DeviceType"), 2);
    EXPECT_EQ(view.State().link_caption, 51);
    EXPECT_EQ(view.State().opened, std::vector<int>{2});
    EXPECT_EQ(worker->QueuedTasks(), 0u);
    EXPECT_EQ(worker->Snapshot().model.device_key, L"vx3");

    // Opening the receiver's model: caption 52 and the switch (task 4), taken in the same cycle;
    // and again when it is opened a second time although it is current already.
    for (int round = 1; round <= 2; ++round) {
        // Counts are taken per round so that each round's increase is measured on its own.
        const int refreshes = view.State().page_refreshes;
        const int models = view.State().models_applied;
        worker->SelectModel(1);
        worker->RunOnce();
        EXPECT_EQ(view.State().link_caption, 52);
        EXPECT_EQ(worker->Snapshot().model.device_key, L"vx7");
        EXPECT_GT(view.State().page_refreshes, refreshes) << round;  // the switch ran
        // Round 1 changes the model from vx3 to vx7, so one more model is applied. Round 2 reopens
        // the current model, so the switch reruns but nothing new is applied.
        EXPECT_EQ(view.State().models_applied, models + (round == 1 ? 1 : 0)) << round;
    }
    EXPECT_EQ(view.State().opened, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(worker->Snapshot().read_once, (std::set<int>{1}));
}

// Start is run for three cases in turn: nothing plugged, a cable and a receiver. Each Start must
// count one refresh and report its outcome: not present with link kind -1, present with 0, and
// present with 1. It must also close pop-ups without recording an opened device.
TEST_F(WorkerTest, ARefreshReportsItsOutcomeAndClosesThePopUps) {
    struct Case {
        bool plugged;
        Link link;
        RefreshOutcome expected;
    };
    for (const Case& c :
         {Case{false, Link::kCable, {false, -1}}, Case{true, Link::kCable, {true, 0}},
          Case{true, Link::kReceiver, {true, 1}}}) {
        if (c.plugged)
            bus.Plug(1, c.link);
        const HeadlessState before = view.State();
        Task(task::kStart);
        const HeadlessState after = view.State();
        EXPECT_EQ(after.refreshes, before.refreshes + 1);
        EXPECT_EQ(after.last_refresh.devices_present, c.expected.devices_present);
        EXPECT_EQ(after.last_refresh.link_kind, c.expected.link_kind);
        EXPECT_GT(after.popups_closed, before.popups_closed);
        EXPECT_TRUE(after.opened.empty());  // a refresh is not the user opening a device
        // Unplugging at the end of each case leaves the bus empty, so the next case sees only its
        // own device.
        if (c.plugged)
            bus.Unplug(1, c.link);
    }
}

// Before any refresh the remembered count is -1. A refresh copies dpi_count and dpi_index from the
// store, and RememberDpiSelection takes the count first, then the index.
TEST_F(WorkerTest, TheRememberedDpiSelectionReadsBack) {
    EXPECT_EQ(worker->RememberedDpiSelection().count, -1);
    bus.Plug(1, Link::kCable);
    Task(task::kStart);
    // The refresh remembered what the store holds.
    EXPECT_EQ(worker->RememberedDpiSelection().count, Get(L"dpi_count"));
    EXPECT_EQ(worker->RememberedDpiSelection().index, Get(L"dpi_index"));
    worker->RememberDpiSelection(3, 2);
    EXPECT_EQ(worker->RememberedDpiSelection().count, 3);
    EXPECT_EQ(worker->RememberedDpiSelection().index, 2);
    // A DPI button report (level in the high nibble, count in the low) moves it.
    ASSERT_TRUE(bus.InjectReport(1, Link::kCable, {kReportDpiButton, 0x14}));
    worker->RunOnce();
    EXPECT_EQ(worker->RememberedDpiSelection().index, 1);
    EXPECT_EQ(worker->RememberedDpiSelection().count, 4);
}

// The bus and the worker run on real threads here. After model selections and a hot-plug, every
// recorded view call must come from exactly one thread, and that thread must not be the test's
// own.
TEST_F(WorkerTest, EveryViewCallComesFromTheWorkerThread) {
    bus.Plug(1, Link::kReceiver);
    ASSERT_TRUE(
        bus.Start([this](const DeviceBroadcast& b, int event) { worker->OnHotPlug(b, event); }));
    worker->Start();
    ASSERT_TRUE(worker->WaitUntilIdle(30s));
    worker->SelectModel(2);
    // WaitFor polls because SelectModel only queues work for the worker thread.
    ASSERT_TRUE(WaitFor([&] { return view.State().opened.size() == 1; }));
    worker->SelectModel(1);
    ASSERT_TRUE(WaitFor([&] { return view.State().opened.size() == 2; }));
    // This arrival reaches the worker only through the OnHotPlug callback registered above.
    bus.Plug(2, Link::kCable);
    ASSERT_TRUE(worker->WaitUntilIdle(30s));
    ASSERT_TRUE(worker->Stop());
    const std::set<std::thread::id> threads = view.State().calling_threads;
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

// With the hot-plug callback set, plugging in a cable must queue exactly one connect task.
// Unplugging it must queue exactly one removal task, and draining each gives the expected state.
TEST_F(WorkerTest, HotPlugQueuesConnectAndReconnect) {
    Task(task::kStart);
    ASSERT_TRUE(
        bus.Start([this](const DeviceBroadcast& b, int event) { worker->OnHotPlug(b, event); }));
    bus.Plug(1, Link::kCable);
    EXPECT_EQ(worker->QueuedTasks(), 1u);  // only the vendor interface asks for task 2
    Drain();
    EXPECT_EQ(worker->Snapshot().link_flag, 1);
    bus.Unplug(1, Link::kCable);
    EXPECT_EQ(worker->QueuedTasks(), 1u);  // interface 2's removal asks for task 3
    Drain();
    EXPECT_FALSE(worker->Snapshot().devices_present);
    bus.Stop();
}

// Confirming an update depends on the view. The first task confirms the open dialog, and the
// second finds no dialog open and leaves the count at 1.
TEST_F(WorkerTest, UpdateDialogIsConfirmedWhenOpen) {
    view.SetUpdateDialogOpen(true);
    Task(task::kConfirmUpdate);
    EXPECT_EQ(view.State().updates_confirmed, 1);
    Task(task::kConfirmUpdate);  // none open: nothing
    EXPECT_EQ(view.State().updates_confirmed, 1);
}

// On the real worker thread, two queued tasks run in queue order, giving 0x02 then 0x03. A DPI
// button press with no task queued is still picked up.
TEST_F(WorkerTest, ThreadRunsQueuedTasksUntilIdle) {
    bus.Plug(1, Link::kCable);
    worker->Start();
    ASSERT_TRUE(worker->WaitUntilIdle(20s));
    EXPECT_EQ(worker->Snapshot().link_flag, 1);
    const std::size_t mark = Mark();
    worker->QueueTask(task::kReportRate);
    worker->QueueTask(task::kDpiLevels);
    ASSERT_TRUE(worker->WaitUntilIdle(20s));
    EXPECT_EQ(CommandsSince(mark), (std::vector<uint8_t>{0x02, 0x03}));
    // The DPI button is noticed by the idle poll.
    bus.PressDpiButton(1);
    // WaitFor polls because the press is noticed on the worker thread, not during this call.
    EXPECT_TRUE(WaitFor([&] { return view.State().dpi_index_shown >= 0; }));
    EXPECT_TRUE(worker->Stop());
}

}  // namespace
}  // namespace pellora::testing
