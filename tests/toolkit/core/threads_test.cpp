// The device worker and the timer thread change controls while the window thread paints and
// routes input. Run under ThreadSanitizer, this is where races show.
#include <functional>
#include <thread>

#include "headless_fixture.h"
#include "support/wait.h"

using namespace DUI;
using namespace std::chrono_literals;
using tessel_test::Box;
using tessel_test::HeadlessTest;
using tessel_test::RecordingDialog;

namespace {

class Threads : public HeadlessTest {};

TEST_F(Threads, WorkerAndTimerThreadsChangeControlsWhileTheWindowPaints) {
    RecordingDialog dialog;
    OpenDialog(dialog, 400, 300);
    std::vector<Box*> boxes;
    // A 4 x 2 grid at 90 px steps, for example i = 5 gives x = 100 and y = 100.
    for (unsigned i = 0; i < 8; ++i) {
        const int x = static_cast<int>(i % 4) * 90 + 10;
        const int y = static_cast<int>(i / 4) * 90 + 10;
        boxes.push_back(static_cast<Box*>(
            dialog.CreateControl(L"TestBox", 10 + i, CRect(x, y, x + 80, y + 80), L"", 1, 1)));
    }
    auto* panel = static_cast<MPanel*>(
        dialog.CreateControl(L"TestPanel", 50, CRect(0, 200, 400, 300), L"", 1, 1));
    // Children the panel already holds are counted so that the final size check compares only the
    // worker's boxes.
    const std::size_t own = panel->GetControls().size();  // its scroll bars, when installed
    for (Box* box : boxes) {
        // Each box joins the timer thread's tick list; boxes[1]'s ticks are checked after the
        // worker ends.
        box->SetRunTimer(1);
        box->AddMTimer();
    }
    const unsigned timer = dialog.SetMTimer(1);
    ASSERT_NE(timer, 0u);

    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The 300 rounds cycle through the 8 boxes, hide every third update, and add one child
        // each round that is removed again on even rounds.
        for (int round = 0; round < 300; ++round) {
            Box* box = boxes[static_cast<std::size_t>(round) % boxes.size()];
            box->fill = 0xFF000000u | static_cast<DWORD>(round * 2654435761u);
            box->SetTitle(std::to_wstring(round).c_str());
            box->SetVisible(round % 3 != 0);
            box->UpdateControl(1, 0);
            MControl* child =
                panel->CreateControl(L"TestBox", 60, CRect(10, 210, 50, 250), L"", 1, 1);
            if (round % 2 == 0) {
                panel->RemoveControl(child);
            }
            // Posting from the worker exercises the message queue across threads.
            PostMessageW(dialog.GetSafeHwnd(), WM_USER + 1, static_cast<WPARAM>(round), 0);
        }
        done = true;
    });
    // The window thread keeps routing a move and painting for as long as the worker changes
    // controls, so both run at the same time.
    while (!done) {
        InjectMouse(dialog.GetSafeHwnd(), WM_MOUSEMOVE, 20, 20);
        Pump();
    }
    worker.join();
    for (Box* box : boxes) {
        box->SetVisible(1);
    }
    const int before = boxes[1]->ticks;
    // Waits until the timer thread has ticked at least once more after the worker has finished.
    EXPECT_TRUE(pellora::testing::WaitFor([&] { return boxes[1]->ticks > before; }));
    dialog.KillMTimer(timer);
    Pump();
    // 300 children were added and 150 removed on even rounds, leaving own + 150.
    EXPECT_EQ(panel->GetControls().size(), own + 150);
    dialog.DestroyWindow();
}

TEST_F(Threads, ARepaintRequestedByTheWorkerStillRefreshesLaterOverlappingSiblings) {
    RecordingDialog dialog;
    OpenDialog(dialog, 300, 200);
    // below (10..100) overlaps over (50..150); apart touches neither.
    auto* below =
        static_cast<Box*>(dialog.CreateControl(L"TestBox", 1, CRect(10, 10, 100, 100), L"", 1, 1));
    auto* over =
        static_cast<Box*>(dialog.CreateControl(L"TestBox", 2, CRect(50, 50, 150, 150), L"", 1, 1));
    auto* apart =
        static_cast<Box*>(dialog.CreateControl(L"TestBox", 3, CRect(200, 10, 250, 60), L"", 1, 1));
    dialog.GetPaintManager().Invalidate();
    Pump();
    const int overRenders = over->renders;
    const int apartRenders = apart->renders;
    std::thread worker([&] {
        below->fill = 0xFF0000FF;
        below->UpdateControl(1, 0);
    });
    worker.join();
    Pump();
    // over is drawn after below and overlaps it, so it renders once more; apart does not, and (20,
    // 20), in below only, shows the new fill.
    EXPECT_EQ(over->renders, overRenders + 1);
    EXPECT_EQ(apart->renders, apartRenders);
    EXPECT_EQ(GetWindowFrame(dialog.GetSafeHwnd())->GetPixel(20, 20), 0xFF0000FFu);
}

// A box that runs a hook while it is drawn, as a control that changes a neighbour or resizes
// itself during a paint does.
class HookedBox : public Box {
  public:
    using Box::Box;
    // The hook is moved out and cleared before it runs, so it fires once and the repaint it asks
    // for cannot run it again.
    void DrawControl(HDC& hdc, CRect rect) override {
        Box::DrawControl(hdc, rect);
        if (duringDraw) {
            auto hook = std::move(duringDraw);
            duringDraw = nullptr;
            hook();
        }
    }
    std::function<void()> duringDraw;
};

TEST_F(Threads, ARepaintRequestedWhileTheWindowPaintsIsNotLost) {
    RecordingDialog dialog;
    OpenDialog(dialog, 300, 200);
    auto* painting = new HookedBox(&dialog, 1, CRect(10, 10, 60, 60), L"", 1, 1);
    dialog.GetPaintManager().AddControl(painting, 1);
    auto* other =
        static_cast<Box*>(dialog.CreateControl(L"TestBox", 2, CRect(200, 10, 250, 60), L"", 1, 1));
    dialog.GetPaintManager().Invalidate();
    Pump();
    painting->duringDraw = [other] {
        other->fill = 0xFF0000FF;
        other->UpdateControl(1, 0);
    };
    painting->UpdateControl(1, 0);  // paints the first box only; it changes the second
    Pump();
    // (220, 30) lies in other, whose repaint was requested in the middle of the paint; the same
    // Pump must still show its new colour.
    EXPECT_EQ(GetWindowFrame(dialog.GetSafeHwnd())->GetPixel(220, 30), 0xFF0000FFu);
}

// A box the high-resolution timer thread recolours and repaints on each of its first `steps`
// ticks.
class TickingBox : public Box {
  public:
    using Box::Box;
    // Runs on the timer thread; step is atomic because the window thread reads it while waiting.
    int OnControlTimer() override {
        if (step < steps) {
            ++step;
            // Step n gives 0xFF000000 | n * 0x100, for example step 50 gives 0xFF003200.
            fill = 0xFF000000u | (0x100u * static_cast<DWORD>(step.load()));
            UpdateControl(1, 0);
        }
        return Box::OnControlTimer();
    }
    int steps = 50;
    std::atomic<int> step{0};
};

TEST_F(Threads, TheLastChangeOfTheWorkerAndTheTimerThreadIsWhatTheWindowShows) {
    RecordingDialog dialog;
    OpenDialog(dialog, 300, 200);
    auto* fromWorker =
        static_cast<Box*>(dialog.CreateControl(L"TestBox", 1, CRect(10, 10, 60, 60), L"", 1, 1));
    auto* fromTimer = new TickingBox(&dialog, 2, CRect(100, 10, 150, 60), L"", 1, 1);
    dialog.GetPaintManager().AddControl(fromTimer, 1);
    Pump();
    constexpr int kChanges = 50;
    fromTimer->SetRunTimer(1);
    fromTimer->AddMTimer();
    const unsigned timer = dialog.SetMTimer(1);
    ASSERT_NE(timer, 0u);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 1; i <= kChanges; ++i) {
            // The worker's colours run 1..50 in the low byte, so its last write leaves 0xFF000032.
            fromWorker->fill = 0xFF000000u | static_cast<DWORD>(i);
            fromWorker->UpdateControl(1, 0);
            std::this_thread::yield();
        }
        done = true;
    });
    // The window thread paints all along, while both threads repaint.
    ASSERT_TRUE(pellora::testing::WaitFor([&] {
        // Pumping inside the predicate keeps the window thread painting while the two threads
        // repaint.
        Pump();
        return done && fromTimer->step == kChanges;
    }));
    worker.join();
    dialog.KillMTimer(timer);
    Pump();
    const auto frame = GetWindowFrame(dialog.GetSafeHwnd());
    // Each box must show its thread's last write, not an earlier one.
    EXPECT_EQ(frame->GetPixel(30, 30), 0xFF000000u | kChanges);
    EXPECT_EQ(frame->GetPixel(120, 30), 0xFF000000u | (0x100u * kChanges));
    dialog.DestroyWindow();
}

TEST(PlatformThreads, PostingFromAnotherThreadWakesAWaitingLoop) {
    // No fixture here, so the headless backend is picked explicitly.
    ASSERT_TRUE(UseBackend(BackendKind::Headless));
    RecordingDialog dialog;
    ASSERT_NE(dialog.Create(nullptr, L"w", WS_POPUP, 0, CRect(0, 0, 50, 50)), nullptr);
    std::thread poster([&] {
        std::this_thread::sleep_for(5ms);
        // Sent from another thread while ShowModal waits; the loop must wake and return IDOK.
        PostMessageW(dialog.GetSafeHwnd(), WM_DUI_CLOSE, IDOK, 0);
    });
    EXPECT_EQ(dialog.ShowModal(), 1u);
    poster.join();
}

}  // namespace
