/*
 * Builds each settings write and read for the mouse from the active profile's stored values and
 * sends it through the device manager, tracing and counting failures. Private helpers build the
 * payloads for both the Send* writes and the Confirm* read-backs. A confirmation therefore
 * compares the mouse's answer with exactly the bytes a send would produce now. ReadSettings goes
 * the other way and stores each successful reply through StoreRead. DownloadAll sends macros, the
 * button table and the other settings in a fixed order with pauses, checking the cancel flag
 * between steps. Params and the pending macro button each sit behind their own mutex so other
 * threads can set them.
 */
#include "device/commands/device_commands.h"

#include <algorithm>

#include "base/text.h"
#include "device/commands/button_table.h"
#include "device/commands/encodings.h"
#include "platform/trace.h"
#include "store/profile_settings.h"

namespace pellora {

namespace {

constexpr int kSentDpiLevels =
    kDeviceDpiLevels;  // level 6 exists in the store and on the page only

}  // namespace

DeviceCommands::DeviceCommands(DeviceManager& manager, DeviceDatabase& db, DUI::Clock& clock)
    : manager_(manager), db_(db), clock_(clock) {}

DeviceParams DeviceCommands::params() const {
    // Returns a copy, so a caller sees one consistent set even while another thread changes it.
    std::lock_guard lock(params_mutex_);
    return params_;
}

void DeviceCommands::set_params(const DeviceParams& params) {
    std::lock_guard lock(params_mutex_);
    params_ = params;
}

void DeviceCommands::SetLightMode(int mode) {
    std::lock_guard lock(params_mutex_);
    params_.light_mode = mode;
}

void DeviceCommands::SetRateCeiling(int ceiling) {
    std::lock_guard lock(params_mutex_);
    // Example: with reported_rate_ceiling 8, a request of 4 stores 8 and a request of 10 stores
    // 10.
    params_.rate_ceiling = std::max(ceiling, params_.reported_rate_ceiling);
}

int DeviceCommands::CurrentProfile() {
    return db_.GetActiveProfile();
}

int DeviceCommands::ConfigInt(int profile, const std::wstring& key) {
    return ProfileSettings(db_, profile).GetInt(key);
}

void DeviceCommands::StoreInt(int profile, const std::wstring& key, int value) {
    ProfileSettings(db_, profile).SetInt(key, value);
}

void DeviceCommands::Pause(std::chrono::milliseconds ms) {
    clock_.sleep_for(ms);
}

bool DeviceCommands::Send(Frame& frame, std::size_t length, bool wait, const char* what) {
    if (!wait) {
        // The mouse never answers these; what can fail is finding a device to write to.
        const bool reachable = manager_.IsReady() && manager_.GetCurrentHandle() != nullptr;
        manager_.SendCommand(frame.data(), length, false);
        if (!reachable) {
            ++failed_sends_;
            Trace(kTraceWarning, "%s: no device", what);
        }
        return reachable;
    }
    const bool ok = manager_.SendCommand(frame.data(), length, true);
    if (!ok) {
        ++failed_sends_;
        Trace(kTraceWarning, "%s: no reply", what);
    }
    return ok;
}

uint8_t DeviceCommands::ReportRatePayload(int profile) {
    // Only the low byte of the stored value is sent.
    return static_cast<uint8_t>(ConfigInt(profile, config_key::kReportRate));
}

std::array<uint8_t, DeviceCommands::kDpiLevelsPayload> DeviceCommands::DpiLevelsPayload(
    int profile) {
    const DeviceParams p = params();
    // Byte 0 stays zero and byte 1 packs the index and count. Each level then takes four bytes:
    // its raw step twice, low byte first.
    std::array<uint8_t, kDpiLevelsPayload> payload{};
    payload[1] = PackNibbles(ConfigInt(profile, config_key::kDpiIndex),
                             ConfigInt(profile, config_key::kDpiCount));
    for (int n = 0; n < kSentDpiLevels; ++n) {
        const int stored = ConfigInt(profile, DpiValueKey(n));
        // Stored values are clamped into dpi_min..dpi_max: with limits 50 and 16000, a stored 30
        // goes out as 50.
        const int dpi = stored < p.dpi_min ? p.dpi_min : std::min(stored, p.dpi_max);
        const uint16_t raw = EncodeDpiStep(p.sensor_code, dpi);
        for (int copy = 0; copy < 2; ++copy) {
            payload[2 + 4 * n + 2 * copy] = static_cast<uint8_t>(raw & 0xFF);
            payload[3 + 4 * n + 2 * copy] = static_cast<uint8_t>(raw >> 8);
        }
    }
    return payload;
}

std::array<uint8_t, DeviceCommands::kDpiColoursPayload> DeviceCommands::DpiColoursPayload(
    int profile) {
    std::array<uint8_t, kDpiColoursPayload> payload{};
    for (int n = 0; n < kSentDpiLevels; ++n) {
        // Three wire bytes per level, in level order.
        const auto rgb = ColourToWire(ConfigInt(profile, DpiColourKey(n)));
        std::copy(rgb.begin(), rgb.end(), payload.begin() + 3 * n);
    }
    return payload;
}

bool DeviceCommands::SendReportRate() {
    // No reply is waited for; ConfirmReportRate can read the value back afterwards.
    const uint8_t payload[] = {ReportRatePayload(CurrentProfile())};
    Frame frame = MakeWriteFrame(command::kSetReportRate, 1, payload);
    return Send(frame, kShortSubmission, false, "report rate 0x02");
}

bool DeviceCommands::SendDpiLevels() {
    const auto payload = DpiLevelsPayload(CurrentProfile());
    Frame frame = MakeWriteFrame(command::kSetDpiLevels, 0x26, payload);
    return Send(frame, kShortSubmission, false, "DPI levels 0x03");
}

bool DeviceCommands::SendDpiColours() {
    const auto payload = DpiColoursPayload(CurrentProfile());
    Frame frame = MakeWriteFrame(command::kSetDpiColours, 18, payload);
    return Send(frame, kShortSubmission, false, "DPI colours 0x04");
}

bool DeviceCommands::ReadMatches(uint8_t code, std::span<const uint8_t> expected,
                                 const char* what) {
    // A read answer carries its values from byte 4 on, where a write frame has them from 5.
    constexpr std::size_t kReadValueOffset = 4;
    Frame reply{};
    // A failed read is not counted here, because ReadOne has already counted it; only a mismatch
    // adds to failed_sends_.
    if (!ReadOne(code, reply)) {
        Trace(kTraceWarning, "%s: the mouse did not answer the read-back", what);
        return false;
    }
    // Only as many bytes as expected holds are compared; the reply may carry more after them.
    if (!std::equal(expected.begin(), expected.end(), reply.begin() + kReadValueOffset)) {
        ++failed_sends_;
        Trace(kTraceWarning, "%s: the mouse holds other values than were sent", what);
        return false;
    }
    return true;
}

bool DeviceCommands::ConfirmReportRate() {
    const uint8_t expected[] = {ReportRatePayload(CurrentProfile())};
    return ReadMatches(command::kReadReportRate, expected, "report rate 0x02");
}

bool DeviceCommands::ConfirmDpiLevels() {
    // The read answer has no leading byte before the packed count and level.
    const auto payload = DpiLevelsPayload(CurrentProfile());
    return ReadMatches(command::kReadDpiLevels, std::span(payload).subspan(1), "DPI levels 0x03");
}

bool DeviceCommands::ConfirmDpiColours() {
    const auto payload = DpiColoursPayload(CurrentProfile());
    return ReadMatches(command::kReadDpiColours, payload, "DPI colours 0x04");
}

bool DeviceCommands::SendLighting() {
    const int profile = CurrentProfile();
    const int mode = params().light_mode;
    // The mode is stored as active before the lookup, so it stays recorded even when no light
    // record exists. In that case nothing is sent and no failure is counted.
    db_.SetActiveLightMode(profile, mode);
    LightRecord light;
    if (!db_.GetLight(profile, mode, light)) {
        Trace(kTraceInfo, "lighting 0x05: no record for mode %d", mode);
        return false;
    }
    std::array<uint8_t, kPayloadSize> payload{};
    payload[0] = static_cast<uint8_t>(mode);
    payload[1] = PackNibbles(light.brightness, light.speed);
    uint8_t length = 0;
    // The length depends on the mode. Modes 0, 4 and 5 send only the mode and the packed
    // brightness and speed, and mode 1 sends one more byte, which is zero. Mode 2 sends a count
    // and kLightColourCount colours from byte 3, and mode 3 one colour from byte 2.
    switch (mode) {
        case 0:
        case 4:
        case 5:
            length = 2;
            break;
        case 1:
            length = 3;
            break;
        case 2:
            length = 24;
            payload[2] = kLightColourCount;
            for (int k = 0; k < kLightColourCount; ++k) {
                const auto rgb = ColourToWire(light.color_values[k]);
                std::copy(rgb.begin(), rgb.end(), payload.begin() + 3 + 3 * k);
            }
            break;
        case 3: {
            length = 5;
            const auto rgb = ColourToWire(light.color_values[0]);
            std::copy(rgb.begin(), rgb.end(), payload.begin() + 2);
            break;
        }
        default:
            // An unknown mode clears bytes 0 and 1 as well and goes out with length 0.
            payload = {};
            break;
    }
    Frame frame = MakeWriteFrame(command::kSetLighting, length, payload);
    return Send(frame, kLongSubmission, true, "lighting 0x05");
}

bool DeviceCommands::SendSensorOptions() {
    const int profile = CurrentProfile();
    const int flags = ConfigInt(profile, config_key::kSensorFlag);
    // Flag bit 8 becomes byte 1 and bit 4 becomes byte 2, each as 0 or 1; StoreRead maps them
    // back.
    const uint8_t payload[] = {static_cast<uint8_t>(ConfigInt(profile, config_key::kLiftoffHeight)),
                               static_cast<uint8_t>((flags & 8) ? 1 : 0),
                               static_cast<uint8_t>((flags & 4) ? 1 : 0)};
    Frame frame = MakeWriteFrame(command::kSetSensor, 5, payload);
    return Send(frame, kLongSubmission, true, "sensor options 0x06");
}

bool DeviceCommands::SendPowerOptions() {
    const int profile = CurrentProfile();
    const uint8_t payload[] = {
        static_cast<uint8_t>(ConfigInt(profile, config_key::kSleepLight)),
        static_cast<uint8_t>(ConfigInt(profile, config_key::kMoveWakeup)),
        static_cast<uint8_t>(ConfigInt(profile, config_key::kMoveCloselight)),
        static_cast<uint8_t>(ConfigInt(profile, config_key::kButtonRespondtime))};
    Frame frame = MakeWriteFrame(command::kSetPower, 4, payload);
    return Send(frame, kLongSubmission, true, "power options 0x07");
}

bool DeviceCommands::SendFactoryReset() {
    const uint8_t payload[] = {0xFF};
    Frame frame = MakeWriteFrame(command::kFactoryReset, 1, payload);
    // Unlike the other short writes, the reset waits for a reply.
    return Send(frame, kShortSubmission, true, "factory reset 0x0F");
}

bool DeviceCommands::ReadOne(uint8_t code, Frame& reply) {
    // The request is built in reply's buffer, and callers then read the answer's bytes from that
    // same buffer.
    reply = MakeReadRequest(code);
    const bool ok = manager_.SendCommand(reply.data(), kShortSubmission, true);
    if (!ok) {
        ++failed_sends_;
        Trace(kTraceWarning, "read 0x%02X failed", code);
    }
    return ok;
}

void DeviceCommands::StoreRead(int profile, uint8_t code, const Frame& r) {
    switch (code) {
        case command::kReadReportRate:
            // The one rate that was read is stored under both report-rate keys.
            StoreInt(profile, config_key::kReportRate, r[4]);
            StoreInt(profile, config_key::kReportRateWireless, r[4]);
            break;
        case command::kReadDpiLevels:
            // The low nibble goes to both the flag and the count, and the high nibble to the
            // index.
            StoreInt(profile, config_key::kDpiFlag, LowNibble(r[4]));
            StoreInt(profile, config_key::kDpiCount, LowNibble(r[4]));
            StoreInt(profile, config_key::kDpiIndex, HighNibble(r[4]));
            for (int n = 0; n < kSentDpiLevels; ++n) {
                const auto raw = static_cast<uint16_t>(r[5 + 4 * n] | (r[6 + 4 * n] << 8));
                const int dpi = DecodeDpiStep(params().sensor_code, raw);
                // Decoded values under 50 are not stored, so the profile keeps its previous level.
                if (dpi >= 50) {
                    StoreInt(profile, DpiValueKey(n), dpi);
                }
            }
            break;
        case command::kReadDpiColours:
            for (int n = 0; n < kSentDpiLevels; ++n) {
                StoreInt(profile, DpiColourKey(n),
                         ColourFromWire(r[4 + 3 * n], r[5 + 3 * n], r[6 + 3 * n]));
            }
            break;
        case command::kReadLighting: {
            // The mode goes to params and to the store even when the store has no record for it;
            // brightness and speed are updated only when a record exists.
            SetLightMode(r[4]);
            db_.SetActiveLightMode(profile, r[4]);
            LightRecord light;
            if (db_.GetLight(profile, r[4], light)) {
                light.brightness = HighNibble(r[5]);
                light.speed = LowNibble(r[5]);
                db_.UpdateLight(r[4], light);
            }
            break;
        }
        case command::kReadSensor: {
            // Only bits 8 and 4 travel; the page's other option bits stay as the user set them.
            const int kept = ConfigInt(profile, config_key::kSensorFlag) & ~(8 | 4);
            StoreInt(profile, config_key::kLiftoffHeight, r[4]);
            StoreInt(profile, config_key::kSensorFlag,
                     kept | (r[5] == 1 ? 8 : 0) | (r[6] == 1 ? 4 : 0));
            break;
        }
        case command::kReadPower:
            // Reply byte 6 goes to kMoveCloselight; byte 5, where the send puts kMoveWakeup, is
            // not stored back.
            StoreInt(profile, config_key::kSleepLight, r[4]);
            StoreInt(profile, config_key::kMoveCloselight, r[6]);
            StoreInt(profile, config_key::kButtonRespondtime, r[7]);
            break;
        default:
            break;
    }
}

int DeviceCommands::ReadSettings() {
    const int profile = CurrentProfile();
    int succeeded = 0;
    // Stops between reads once cancelled. Each successful reply is stored while the store's lock
    // is held, and a failed read leaves that setting's stored values unchanged.
    for (uint8_t code = command::kReadFirst; code <= command::kReadLast; ++code) {
        if (Cancelled())
            break;
        Frame reply{};
        if (ReadOne(code, reply)) {
            ++succeeded;
            auto hold = db_.Lock();
            StoreRead(profile, code, reply);
        }
    }
    return succeeded;
}

void DeviceCommands::SetPendingMacroButton(int button) {
    std::lock_guard lock(pending_mutex_);
    pending_macro_button_ = button;
}

int DeviceCommands::PendingMacroButton() const {
    std::lock_guard lock(pending_mutex_);
    return pending_macro_button_;
}

int DeviceCommands::EncodeMacro(int macro, std::vector<uint8_t>& events) {
    MacroStepList steps;
    db_.ListMacroSteps(macro, steps);
    return EncodeMacroSteps(steps, events);
}

bool DeviceCommands::SendMacro(int button, int macro) {
    std::vector<uint8_t> events;
    // EncodeMacroSteps clears events before filling it, so a reused vector carries nothing over.
    const int count = EncodeMacro(macro, events);
    const std::vector<Frame> frames = BuildMacroFrames(button, events);
    // Too many events: nothing is sent and the failure is counted here, because Send is never
    // reached.
    if (frames.empty()) {
        Trace(kTraceError, "macro %d has %d events; the mouse takes at most %d", macro, count,
              kMaxMacroEvents);
        ++failed_sends_;
        return false;
    }
    bool result = false;
    // Frames go out in order and all are sent even when one fails; the result is that of the last
    // frame.
    for (Frame frame : frames) {
        result = Send(frame, kShortSubmission, true, "macro 0x08");
    }
    return result;
}

bool DeviceCommands::SendButtonTable() {
    const int profile = CurrentProfile();
    KeyList keys;
    db_.ListKeys(profile, keys);
    MacroList macros;
    db_.ListMacros(macros);

    int pending = -1;
    {
        std::lock_guard lock(pending_mutex_);
        // The swap under the lock takes the pending button and clears it in one step. A button set
        // after the swap stays pending for the next table, and none is sent twice.
        std::swap(pending, pending_macro_button_);
    }
    // The pending macro goes out before the table, and only for the first macro key on that button
    // whose macro exists.
    if (pending >= 0) {
        for (const auto& key : keys) {
            if (key->macro_type != 4 || key->key_code != pending)
                continue;
            const bool exists = std::any_of(macros.begin(), macros.end(), [&](const auto& m) {
                return m->id == key->macro_value;
            });
            if (exists)
                SendMacro(key->key_code, key->macro_value);
            break;
        }
    }

    const ButtonTable table = BuildButtonTable(keys, macros);
    // Only the first kPayloadSize bytes of the table are sent.
    Frame frame = MakeWriteFrame(command::kSetButtons, 15,
                                 std::span<const uint8_t>(table.data(), kPayloadSize));
    return Send(frame, kShortSubmission, true, "button table 0x09");
}

void DeviceCommands::DownloadAll(bool has_lighting) {
    const int profile = CurrentProfile();
    {
        KeyList keys;
        db_.ListKeys(profile, keys);
        MacroList macros;
        db_.ListMacros(macros);
        // Each macro key in range whose macro exists is sent before the button table and the other
        // settings.
        for (const auto& key : keys) {
            if (Cancelled())
                return;
            if (key->macro_type != 4 || key->key_code < 0 || key->key_code >= kButtonSlots) {
                continue;
            }
            const bool exists = std::any_of(macros.begin(), macros.end(), [&](const auto& m) {
                return m->id == key->macro_value;
            });
            if (exists)
                SendMacro(key->key_code, key->macro_value);
        }
    }
    using Step = bool (DeviceCommands::*)();
    // The steps run in this order with kStepPause after each. Their results are ignored here, so
    // failures show only in failed_sends_. SendButtonTable also sends any pending macro button.
    static constexpr Step kSteps[] = {
        &DeviceCommands::SendButtonTable,   &DeviceCommands::SendDpiLevels,
        &DeviceCommands::SendDpiColours,    &DeviceCommands::SendReportRate,
        &DeviceCommands::SendSensorOptions, &DeviceCommands::SendPowerOptions,
    };
    for (Step step : kSteps) {
        if (Cancelled())
            return;
        (this->*step)();
        Pause(kStepPause);
    }
    // Lighting goes out twice, kStepPause apart, and each send is checked against the cancel flag
    // first.
    if (has_lighting && !Cancelled()) {
        SendLighting();
        Pause(kStepPause);
        if (!Cancelled())
            SendLighting();
    }
}

}  // namespace pellora
