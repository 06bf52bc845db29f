/*
 * Turns stored key assignments and macros into the mouse's wire bytes. A ButtonTable holds three
 * bytes per button slot. BuildButtonTable starts from the factory layout and lets
 * EncodeButtonEntry overwrite each key record's slot, choosing the triple by macro type and value.
 * EncodeMacroSteps turns macro steps into four-byte events: a code, a 16-bit delay sent low byte
 * first, and a value, where the delay is the gap after that event. BuildMacroFrames then puts the
 * button number in front and splits the bytes into write frames.
 */
#include "device/commands/button_table.h"

#include <algorithm>

#include "device/commands/encodings.h"

namespace pellora {

namespace {

constexpr uint8_t kCommandMacro = 0x08;

using Entry = std::array<uint8_t, 3>;

// Values 1 to 10 each select a fixed triple, and 7 gives the same one as 1; any other value yields
// {0x20, 0x00, 0x00}.
Entry MouseButtonEntry(int v) {
    switch (v) {
        case 1:
            return {0x20, 0x01, 0x00};
        case 2:
            return {0x20, 0x04, 0x00};
        case 3:
            return {0x20, 0x02, 0x00};
        case 4:
            return {0x40, 0x32, 0x03};
        case 5:
            return {0x20, 0x10, 0x00};
        case 6:
            return {0x20, 0x08, 0x00};
        case 7:
            return {0x20, 0x01, 0x00};
        case 8:
            return {0x20, 0xFF, 0x00};
        case 9:
            return {0x20, 0x00, 0xF5};
        case 10:
            return {0x20, 0x00, 0xF6};
        default:
            return {0x20, 0x00, 0x00};
    }
}

Entry KeyboardEntry(int v, int w) {
    // With no key byte (w is 0) and v in 0xE0..0xE7, the entry carries only ModifierBit(v).
    // Otherwise byte 1 is w's low byte and byte 2 is the low byte of ModifierBit(v), or 0 when v
    // is 0.
    if (w == 0 && v >= 0xE0 && v <= 0xE7) {
        return {0x80, static_cast<uint8_t>(ModifierBit(v)), 0x00};
    }
    return {0x80, static_cast<uint8_t>(w & 0xFF),
            static_cast<uint8_t>(v == 0 ? 0 : ModifierBit(v) & 0xFF)};
}

Entry MediaEntry(int v) {
    static constexpr uint16_t kUsages[] = {0x0183, 0x00CD, 0x00B7, 0x00B6,
                                           0x00B5, 0x00E9, 0x00EA, 0x00E2};
    // Values outside 1..8 encode usage 0. The usage goes out low byte first: v = 2 picks 0x00CD
    // and gives {0x90, 0xCD, 0x00}.
    const uint16_t usage = (v >= 1 && v <= 8) ? kUsages[v - 1] : 0;
    return {0x90, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)};
}

Entry DpiEntry(int v) {
    // Values 1 to 3 map to fixed triples; any other value gives {0x50, 0x00, 0x00}.
    switch (v) {
        case 1:
            return {0x50, 0x02, 0x00};
        case 2:
            return {0x50, 0x03, 0x00};
        case 3:
            return {0x50, 0x01, 0x00};
        default:
            return {0x50, 0x00, 0x00};
    }
}

Entry SystemEntry(int v) {
    static constexpr Entry kEntries[] = {
        {0x90, 0x6F, 0x00}, {0x90, 0x70, 0x00}, {0x90, 0x92, 0x01}, {0x90, 0x94, 0x01},
        {0x90, 0x23, 0x02}, {0x90, 0x8A, 0x01}, {0x80, 0x08, 0x07}, {0x80, 0x08, 0x2B},
        {0x80, 0x01, 0x06}, {0x80, 0x01, 0x19}, {0x80, 0x01, 0x1B},
    };
    // v indexes the table starting from 1; outside 1..11 the entry is {0x90, 0x00, 0x00}.
    return (v >= 1 && v <= 11) ? kEntries[v - 1] : Entry{0x90, 0x00, 0x00};
}

void PutDelay(std::vector<uint8_t>& events, std::size_t event_start, long long delay) {
    // The wire holds 16 bits; a longer pause is kept as the longest one it can carry.
    const auto value = static_cast<uint16_t>(std::clamp<long long>(delay, 0, 0xFFFF));
    // Rewrites bytes 1 and 2 of the event that starts at event_start, low byte first. A negative
    // delay becomes 0 and 70000 becomes 0xFFFF.
    events[event_start + 1] = static_cast<uint8_t>(value & 0xFF);
    events[event_start + 2] = static_cast<uint8_t>(value >> 8);
}

// Step values are virtual-key codes; only that column of the modifier table names a modifier
// (0xE2 as a virtual key is an ordinary key, not the HID usage of left Alt).
bool IsModifierVirtualKey(int vk) {
    return (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B || vk == 0x5C;
}

}  // namespace

ButtonTable InitialButtonTable() {
    ButtonTable table{};
    static constexpr Entry kFactory[] = {{0x20, 0x01, 0x00}, {0x20, 0x02, 0x00},
                                         {0x20, 0x04, 0x00}, {0x20, 0x08, 0x00},
                                         {0x20, 0x10, 0x00}, {0x50, 0x01, 0x00}};
    // Only the first six slots get factory triples; every later slot stays zero.
    for (std::size_t b = 0; b < std::size(kFactory); ++b) {
        std::copy(kFactory[b].begin(), kFactory[b].end(), table.begin() + 3 * b);
    }
    return table;
}

void EncodeButtonEntry(const KeyRecord& key, const MacroList& macros, ButtonTable& table) {
    // A key code outside the table is ignored, so nothing is written out of range.
    if (key.key_code < 0 || key.key_code >= kButtonSlots) {
        return;
    }
    // A later record for the same key code overwrites an earlier one. Unknown types, and a macro
    // id that matches no macro, write nothing and leave the slot as the factory layout or an
    // earlier record set it.
    uint8_t* entry = table.data() + 3 * key.key_code;
    const int v = key.macro_value;
    const int w = key.macro_value2;
    auto put = [entry](const Entry& e) { std::copy(e.begin(), e.end(), entry); };
    switch (key.macro_type) {
        case 1:
            put(MouseButtonEntry(v));
            break;
        case 2:
            put(KeyboardEntry(v, w));
            break;
        case 3:
            put(MediaEntry(v));
            break;
        case 4: {
            const auto it = std::find_if(macros.begin(), macros.end(),
                                         [v](const auto& m) { return m && m->id == v; });
            if (it == macros.end())
                break;
            const MacroRecord& macro = **it;
            // Byte 1 is the key code with one mode flag OR'd in. Play types 1 and 3 set 0x10 and
            // type 2 sets 0x40; otherwise a count of at least one sets 0x20 and goes in byte 2.
            // Example: key 3, type 0 and 300 plays give {0xA0, 0x23, 0xFF}.
            Entry e{0xA0, static_cast<uint8_t>(key.key_code), 0x00};
            if (macro.play_type == 1 || macro.play_type == 3) {
                e[1] |= 0x10;
            } else if (macro.play_type == 2) {
                e[1] |= 0x40;
            } else if (macro.play_times >= 1) {
                e[1] |= 0x20;
                // The count is one byte: a larger one plays as often as the byte allows.
                e[2] = static_cast<uint8_t>(std::min(macro.play_times, 0xFF));
            }
            put(e);
            break;
        }
        case 5:
            put(DpiEntry(v));
            break;
        case 6:
            // Writes single bytes instead of a whole triple: byte 2 keeps its previous value, and
            // so does byte 1 when v is neither 1 nor 2.
            entry[0] = 0x60;
            if (v == 1)
                entry[1] = 0x04;
            if (v == 2)
                entry[1] = 0x01;
            break;
        case 7:
            put({0x40, static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(w & 0xFF)});
            break;
        case 8:
            put(SystemEntry(v));
            break;
        case 9:
            put({0x20, 0x00, 0x00});
            break;
        default:
            break;
    }
}

ButtonTable BuildButtonTable(const KeyList& keys, const MacroList& macros) {
    ButtonTable table = InitialButtonTable();
    // Null entries in the key list are skipped.
    for (const auto& key : keys) {
        if (key)
            EncodeButtonEntry(*key, macros, table);
    }
    return table;
}

// Each event is first written with delay 1. The delay steps after it are summed and written into
// that event once the next event arrives, with a minimum of 1. Example: key down, delay 50, key up
// gives two events; the first carries delay 50 (0x32, 0x00) and the second keeps 1. Null steps and
// unknown kinds are skipped, and the result is the number of events.
int EncodeMacroSteps(const MacroStepList& steps, std::vector<uint8_t>& events) {
    events.clear();
    long long delay = 0;
    bool written = false;
    std::size_t last = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i])
            continue;
        const MacroStep& step = *steps[i];
        if (step.kind == kMacroStepDelay) {
            delay += step.value;
            // A trailing delay is written only when that delay step is the last list entry and an
            // event already exists.
            if (i + 1 == steps.size() && written) {
                PutDelay(events, last, delay);
                delay = 0;
            }
            continue;
        }
        uint8_t code = 0;
        uint8_t value = 0;
        switch (step.kind) {
            case kMacroStepKeyDown:
            case kMacroStepKeyUp: {
                const bool down = step.kind == kMacroStepKeyDown;
                // Modifier keys get their own codes and a ModifierBit value; other keys get the
                // KeyUsage of the virtual key.
                if (IsModifierVirtualKey(step.value)) {
                    code = down ? 0x20 : 0xA0;
                    value = static_cast<uint8_t>(ModifierBit(step.value));
                } else {
                    code = down ? 0x30 : 0xB0;
                    value = static_cast<uint8_t>(KeyUsage(step.value));
                }
                break;
            }
            case kMacroStepButtonDown:
                code = 0x10;
                // Only the low byte of a button step's value is kept.
                value = static_cast<uint8_t>(step.value & 0xFF);
                break;
            case kMacroStepButtonUp:
                code = 0x90;
                value = static_cast<uint8_t>(step.value & 0xFF);
                break;
            default:
                continue;
        }
        if (written) {
            PutDelay(events, last, std::max<long long>(delay, 1));
            delay = 0;
        }
        last = events.size();
        events.insert(events.end(), {code, 0x01, 0x00, value});
        written = true;
    }
    return static_cast<int>(events.size() / 4);
}

std::vector<Frame> BuildMacroFrames(int button, const std::vector<uint8_t>& events) {
    const int count = static_cast<int>(events.size() / 4);
    // Too many events yields no frames, which SendMacro treats as a failure.
    if (count > kMaxMacroEvents) {
        return {};
    }
    std::vector<uint8_t> data;
    data.reserve(events.size() + 1);
    data.push_back(static_cast<uint8_t>(button & 0xFF));
    data.insert(data.end(), events.begin(), events.end());
    const int length = static_cast<int>(data.size());

    std::vector<Frame> frames;
    // Up to six events fit in one frame of at most 25 bytes (the button byte plus 24), and no
    // packet descriptor is set on it.
    if (count <= 6) {
        frames.push_back(MakeWriteFrame(kCommandMacro, static_cast<uint8_t>(length), data));
        return frames;
    }
    constexpr int kChunk = static_cast<int>(kPayloadSize);
    // Rounds up: a length of 2 * kChunk + 5 gives three packets, and the last carries 5 bytes.
    const int packets = length / kChunk + (length % kChunk != 0 ? 1 : 0);
    for (int i = 0; i < packets; ++i) {
        const int size = i + 1 < packets ? kChunk : length - kChunk * (packets - 1);
        Frame frame = MakeWriteFrame(
            kCommandMacro, static_cast<uint8_t>(size),
            std::span<const uint8_t>(data.data() + static_cast<std::size_t>(kChunk) * i,
                                     static_cast<std::size_t>(size)));
        // The descriptor is set after MakeWriteFrame built the frame, so SealFrame runs again over
        // the changed frame.
        frame[kFrameDescriptor] = PacketDescriptor(i, packets);
        SealFrame(frame.data());
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace pellora
