/*
 * Simulates the mouse firmware behind the test bus. HandleOutput checks each output report's
 * checksum, then either answers an info or read command from the modelled onboard memory, or
 * applies a write and may answer with a status. Writes change a copy of the memory, which replaces
 * the current one only when it differs and then sets a flag that TakeMemoryChanged reads and
 * clears. Macros arrive as ordered packets and are stored only if the macro area still fits.
 * PressDpiButton, LinkReport and SetBattery provide the unsolicited reports and the battery values
 * the info block carries.
 */
#include "mouse_firmware.h"

#include <algorithm>
#include <cstring>

#include "device/frame.h"

namespace pellora::sim {
namespace {

// Output report as the firmware sees it: report id at 0, so frame numbering holds.
namespace cmd = pellora::command;

// The report id at 0 plus the frame; a shorter report is zero-padded to this size and a longer one
// truncated.
constexpr std::size_t kOutputFrame = 65;

// Takes three consecutive bytes starting at offset, in frame order, as one colour.
Rgb ColourAt(const uint8_t* frame, std::size_t offset) {
    return {frame[offset], frame[offset + 1], frame[offset + 2]};
}

}  // namespace

MouseFirmware::MouseFirmware(SimModel model) : model_(std::move(model)), memory_(FactoryMemory()) {}

// Every reply is a zeroed report of kInputReportSize with the command echoed at byte 0 and the
// status at byte 1.
std::vector<uint8_t> MouseFirmware::Reply(uint8_t command, uint8_t status) const {
    std::vector<uint8_t> reply(kInputReportSize, 0);
    reply[0] = command;
    reply[1] = status;
    return reply;
}

std::vector<uint8_t> MouseFirmware::InfoBlock(bool link_flag) const {
    std::vector<uint8_t> block = Reply(kCommandDeviceInfo, kStatusOk);
    // Copies at most four characters of the model code; with a shorter code the remaining bytes
    // stay zero.
    for (std::size_t i = 0; i < 4 && i < model_.model_code.size(); ++i) {
        block[kInfoModelCode + i] = static_cast<uint8_t>(model_.model_code[i]);
    }
    // The release number is stored high byte first; for example, 0x0123 puts 0x01 at byte 8 and
    // 0x23 at byte 9.
    block[8] = static_cast<uint8_t>(model_.release_number >> 8);
    block[9] = static_cast<uint8_t>(model_.release_number & 0xFF);
    block[kInfoRateCeiling] = model_.rate_ceiling;
    block[kInfoChargeState] = charge_state_;
    block[kInfoBatteryLevel] = battery_level_;
    block[kInfoLinkFlag] = link_flag ? 1 : 0;
    return block;
}

std::optional<std::vector<uint8_t>> MouseFirmware::HandleOutput(const uint8_t* report,
                                                                std::size_t length,
                                                                bool link_flag) {
    uint8_t frame[kOutputFrame] = {};
    std::memcpy(frame, report, std::min(length, kOutputFrame));
    // Every report is counted, including those with a bad checksum or an unknown command.
    ++commands_seen_;
    const uint8_t command = frame[kFrameCommand];
    const bool checksum_ok = frame[kChecksumOffset] == FrameChecksum(frame);

    if (command == kCommandDeviceInfo) {
        return checksum_ok ? InfoBlock(link_flag) : Reply(command, kStatusBadChecksum);
    }
    // Codes 0x11 to 0x17 are reads, which never change memory; a code in that range with no case
    // in FillRead still answers OK with a zero payload.
    if (command >= 0x11 && command <= 0x17) {
        if (!checksum_ok) {
            return Reply(command, kStatusBadChecksum);
        }
        std::vector<uint8_t> reply = Reply(command, kStatusOk);
        FillRead(command, reply);
        return reply;
    }
    // Writes the host sends without waiting get no answer, so no stale reply can be taken for
    // the answer to the next command.
    const bool answered = !(command == cmd::kSetReportRate || command == cmd::kSetDpiLevels ||
                            command == cmd::kSetDpiColours);
    // With a bad checksum the write is not applied and memory stays as it was, but answered
    // commands still get the status.
    uint8_t status = kStatusOk;
    if (!checksum_ok) {
        status = kStatusBadChecksum;
    } else if (command == cmd::kSetMacro) {
        status = ApplyMacroPacket(frame);
    } else {
        status = ApplyWrite(frame);
    }
    if (!answered) {
        return std::nullopt;
    }
    return Reply(command, status);
}

// Fills the reply payload from byte 4 according to the read command; any code without a case
// leaves the payload zero.
void MouseFirmware::FillRead(uint8_t command, std::vector<uint8_t>& r) const {
    const OnboardMemory& m = memory_;
    switch (command) {
        case cmd::kReadFirmware:  // firmware version
            r[4] = static_cast<uint8_t>(model_.release_number >> 8);
            r[5] = static_cast<uint8_t>(model_.release_number & 0xFF);
            break;
        case cmd::kReadReportRate:
            r[4] = m.report_rate;
            break;
        case cmd::kReadDpiLevels:
            // The index goes in one nibble and the count in the other, as ApplyWrite unpacks them.
            // Each level then takes four bytes: the raw value low byte first, written twice. For
            // example, 800 (0x0320) gives 20 03 20 03.
            r[4] = PackNibbles(m.dpi_index, m.dpi_count);
            for (int n = 0; n < kDpiLevels; ++n) {
                r[5 + 4 * n] = static_cast<uint8_t>(m.dpi_raw[n] & 0xFF);
                r[6 + 4 * n] = static_cast<uint8_t>(m.dpi_raw[n] >> 8);
                r[7 + 4 * n] = r[5 + 4 * n];
                r[8 + 4 * n] = r[6 + 4 * n];
            }
            break;
        case cmd::kReadDpiColours:
            for (int n = 0; n < kDpiLevels; ++n) {
                std::copy(m.dpi_colour[n].begin(), m.dpi_colour[n].end(), r.begin() + 4 + 3 * n);
            }
            break;
        case cmd::kReadLighting:
            r[4] = m.light_mode;
            // Parameters are kept per mode, and taking the mode modulo kLightModes keeps any
            // stored mode inside the table.
            r[5] = m.light_params[m.light_mode % kLightModes];
            break;
        case cmd::kReadSensor:
            r[4] = m.liftoff;
            r[5] = m.sensor_flag_8;
            r[6] = m.sensor_flag_4;
            break;
        case cmd::kReadPower:
            r[4] = m.sleep_light;
            r[5] = m.move_wakeup;
            r[6] = m.move_closelight;
            r[7] = m.button_respondtime;
            break;
        default:
            break;
    }
}

// Works on a copy, so a bad-packet or unknown-command return leaves both the memory and the
// changed flag untouched.
uint8_t MouseFirmware::ApplyWrite(const uint8_t* f) {
    OnboardMemory m = memory_;
    switch (f[kFrameCommand]) {
        case cmd::kSetReportRate:
            m.report_rate = f[5];
            break;
        case cmd::kSetDpiLevels:
            // Write payloads sit one byte later than read replies: here index and count come from
            // byte 6 and level n from 7 + 4n, against 4 and 5 + 4n in FillRead.
            m.dpi_index = static_cast<uint8_t>(HighNibble(f[6]));
            m.dpi_count = static_cast<uint8_t>(LowNibble(f[6]));
            for (int n = 0; n < kDpiLevels; ++n) {
                m.dpi_raw[n] = static_cast<uint16_t>(f[7 + 4 * n] | (f[8 + 4 * n] << 8));
            }
            break;
        case cmd::kSetDpiColours:
            for (int n = 0; n < kDpiLevels; ++n) {
                m.dpi_colour[n] = ColourAt(f, 5 + 3 * n);
            }
            break;
        case cmd::kSetLighting: {
            const uint8_t mode = f[5];
            m.light_mode = mode;
            m.light_params[mode % kLightModes] = f[6];
            if (mode == 2) {
                // At most kLightColours colours are taken, three bytes each starting at byte 8,
                // whatever count the frame claims.
                const int count = std::min<int>(f[7], kLightColours);
                for (int k = 0; k < count; ++k) {
                    m.light_colours[k] = ColourAt(f, 8 + 3 * k);
                }
            } else if (mode == 3) {
                m.light_colour = ColourAt(f, 7);
            }
            break;
        }
        case cmd::kSetSensor:
            m.liftoff = f[5];
            // Sensor flags are stored as 0 or 1, whatever non-zero value is sent.
            m.sensor_flag_8 = f[6] != 0 ? 1 : 0;
            m.sensor_flag_4 = f[7] != 0 ? 1 : 0;
            break;
        case cmd::kSetPower:
            m.sleep_light = f[5];
            m.move_wakeup = f[6];
            m.move_closelight = f[7];
            m.button_respondtime = f[8];
            break;
        case cmd::kSetButtons:
            // Nine 3-byte entries fit the frame; the rest of the table keeps its contents.
            std::copy(f + kPayloadOffset, f + kPayloadOffset + kPayloadSize, m.buttons.begin());
            break;
        case cmd::kFactoryReset:
            // A reset needs 0xFF at byte 5; any other value is rejected and nothing changes.
            if (f[5] != 0xFF) {
                return kStatusBadPacket;
            }
            m = FactoryMemory();
            break;
        default:
            return kStatusUnknownCommand;
    }
    // Only a real difference sets the flag, so writing identical settings again reports no change.
    if (!(m == memory_)) {
        memory_ = std::move(m);
        memory_changed_ = true;
    }
    return kStatusOk;
}

// The descriptor's high nibble is the packet index and its low nibble the total count. Index 0
// starts a new assembly, and each later packet must carry the same count and the next index, or
// the partial macro is dropped. For example, 0/3, 1/3, 2/3 completes, while 0/3 followed by 2/3
// fails.
uint8_t MouseFirmware::ApplyMacroPacket(const uint8_t* f) {
    const int index = HighNibble(f[kFrameDescriptor]);
    const int count = LowNibble(f[kFrameDescriptor]);
    const int length = f[kFrameLength];
    auto reset = [this] {
        macro_packets_expected_ = 0;
        macro_next_packet_ = 0;
        macro_data_.clear();
    };
    // A malformed descriptor or length also discards any partial macro collected so far.
    if (count == 0 || index >= count || length == 0 || length > static_cast<int>(kPayloadSize)) {
        reset();
        return kStatusBadPacket;
    }
    if (index == 0) {
        reset();
        macro_packets_expected_ = count;
    } else if (count != macro_packets_expected_ || index != macro_next_packet_) {
        reset();
        return kStatusBadPacket;
    }
    macro_data_.insert(macro_data_.end(), f + kPayloadOffset, f + kPayloadOffset + length);
    macro_next_packet_ = index + 1;
    // Packets before the last answer OK without touching memory.
    if (macro_next_packet_ < macro_packets_expected_) {
        return kStatusOk;
    }
    std::vector<uint8_t> data = std::move(macro_data_);
    reset();
    // The assembled data must be one button byte followed by 4-byte events: 30 events give 1 + 120
    // = 121 bytes and pass, while 122 fails. The data cannot be empty, because every packet
    // carries at least one byte.
    if ((data.size() - 1) % 4 != 0) {
        return kStatusBadPacket;
    }
    const uint8_t button = data[0];
    std::vector<uint8_t> events(data.begin() + 1, data.end());
    OnboardMemory m = memory_;
    if (events.empty()) {
        // A macro with no events removes the button's entry.
        m.macros.erase(button);
    } else {
        m.macros[button] = std::move(events);
    }
    // The check runs on the candidate copy, so an over-full macro area leaves memory as it was.
    if (MacroAreaUsed(m) > kMacroArea) {
        return kStatusMacroAreaFull;
    }
    if (!(m == memory_)) {
        memory_ = std::move(m);
        memory_changed_ = true;
    }
    return kStatusOk;
}

std::vector<uint8_t> MouseFirmware::PressDpiButton() {
    // The count is clamped to 1..kDpiLevels so the modulo never divides by zero, and the index
    // wraps: index 3 with count 4 goes to 0. The changed flag is always set here.
    const int count = std::clamp<int>(memory_.dpi_count, 1, kDpiLevels);
    memory_.dpi_index = static_cast<uint8_t>((memory_.dpi_index + 1) % count);
    memory_changed_ = true;
    std::vector<uint8_t> report(kInputReportSize, 0);
    report[0] = kReportDpiButton;
    report[1] = PackNibbles(memory_.dpi_index, memory_.dpi_count);
    return report;
}

std::vector<uint8_t> MouseFirmware::LinkReport(bool up) const {
    std::vector<uint8_t> report(kInputReportSize, 0);
    report[0] = kReportLink;
    report[1] = up ? 1 : 0;
    report[2] = battery_level_;
    report[3] = charge_state_;
    return report;
}

void MouseFirmware::SetBattery(int level, int charge_state) {
    // The level is clamped to 0..100; the charge state is stored as given, truncated to a byte.
    battery_level_ = static_cast<uint8_t>(std::clamp(level, 0, 100));
    charge_state_ = static_cast<uint8_t>(charge_state);
}

// Reads and clears the flag, so each change is reported once.
bool MouseFirmware::TakeMemoryChanged() {
    const bool changed = memory_changed_;
    memory_changed_ = false;
    return changed;
}

}  // namespace pellora::sim
