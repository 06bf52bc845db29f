// Costs of the device link apart from the protocol's own pauses (a manual clock takes those):
// sealing a frame, one command exchange with the simulated mouse, and a full enumeration.

#include <benchmark/benchmark.h>

#include "base/clock.h"
#include "base/text.h"
#include "device/device_manager.h"
#include "sim_bus.h"

namespace {

using pellora::sim::Link;

// Registers each default model in the manager's catalog under its cable product id and, only when
// the receiver product id is non-zero, under the receiver id as well, so enumeration can match
// every plugged simulated link.
void FillCatalog(pellora::DeviceManager& manager) {
    for (const auto& m : pellora::sim::DefaultModels()) {
        const std::wstring code = DUI::Utf8ToWide(m.model_code);
        manager.AddCatalogEntry(m.vendor_id, m.cable_product_id, L"", m.device_type,
                                pellora::kModeCable, code);
        if (m.receiver_product_id != 0) {
            manager.AddCatalogEntry(m.vendor_id, m.receiver_product_id, L"", m.device_type,
                                    pellora::kModeReceiver, code);
        }
    }
}

void BM_SealFrame(benchmark::State& state) {
    pellora::Frame frame{};
    // Byte i gets i * 7 truncated to eight bits, so the sealed frame holds varied data rather than
    // zeros.
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<uint8_t>(i * 7);
    }
    for (auto _ : state) {
        pellora::SealFrame(frame.data());
        benchmark::DoNotOptimize(frame[32]);
        // Changing one byte on each pass means every seal works on different input.
        ++frame[5];
    }
}
BENCHMARK(BM_SealFrame);

void BM_SendCommandRoundTrip(benchmark::State& state) {
    DUI::ManualClock clock;
    pellora::sim::SimulatedBus bus(clock);
    for (const auto& m : pellora::sim::DefaultModels()) {
        bus.AddMouse(m);
    }
    bus.Plug(1, Link::kCable);
    pellora::DeviceManager manager(bus, clock);
    FillCatalog(manager);
    manager.EnumerateDevice();
    manager.SetReady();
    // Enumeration, the ready state and the device type are all set before the loop, so each
    // iteration times only the request and its reply.
    manager.SetCurrentDeviceType(1);
    for (auto _ : state) {
        pellora::Frame frame = pellora::MakeReadRequest(0x13);
        benchmark::DoNotOptimize(
            manager.SendCommand(frame.data(), pellora::kShortSubmission, true));
        // The manual clock records each pause instead of waiting; clearing that record on every
        // pass keeps the pauses from accumulating across iterations.
        clock.clear_sleeps();
    }
}
BENCHMARK(BM_SendCommandRoundTrip);

void BM_EnumerateThreeDevices(benchmark::State& state) {
    DUI::ManualClock clock;
    pellora::sim::SimulatedBus bus(clock);
    for (const auto& m : pellora::sim::DefaultModels()) {
        bus.AddMouse(m);
    }
    bus.Plug(1, Link::kCable);
    bus.Plug(1, Link::kReceiver);
    bus.Plug(2, Link::kCable);
    pellora::DeviceManager manager(bus, clock);
    FillCatalog(manager);
    for (auto _ : state) {
        // Closing every device first makes each pass enumerate the three plugged links from a
        // closed state: mouse 1 by cable and by receiver, and mouse 2 by cable.
        manager.CloseAllDevices();
        manager.EnumerateDevice();
        clock.clear_sleeps();
    }
}
BENCHMARK(BM_EnumerateThreeDevices);

}  // namespace
