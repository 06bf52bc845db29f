// Raw input registrations, the events' store and their delivery as WM_INPUT.
#include "tessel/platform/raw_input.h"

#include <array>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/key_table.h"
#include "platform/x11_raw_input.h"
#include "tessel/platform/window.h"

namespace DUI {
namespace {

// Size of the ring of delivered events: an event can be read back until 256 later deliveries have
// reused its slot.
constexpr std::size_t kKeptEvents = 256;

// One entry per kind of device: registering a kind again replaces its entry.
struct Registration {
    DWORD kind;  // RIM_TYPEMOUSE or RIM_TYPEKEYBOARD
    HWND target;
    // Set from RIDEV_INPUTSINK; a sink also wants input that reaches none of our windows.
    bool sink;
};

// Shared by the window threads and the system-wide source's thread; lock guards every field.
struct RawState {
    std::mutex lock;
    std::vector<Registration> registrations;
    // Each slot keeps the handle it was written for, so a reader can tell its event from a later
    // one stored in the same slot.
    std::array<std::pair<std::uint64_t, RAWINPUT>, kKeptEvents> events{};
    // Starts at 1, so a valid handle is never 0, which GetRawInputData rejects.
    std::uint64_t nextHandle = 1;
    // Runs only while some registration is a sink, as RegisterRawInputDevices arranges.
    std::unique_ptr<detail::SystemRawSource> system;
};

RawState& R() {
    static RawState* state = new RawState();  // the source's thread may outlive statics
    return *state;
}

std::uint64_t NowMs() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          PlatformClock().now().time_since_epoch())
                                          .count());
}

bool WantsSystemSource(const std::vector<Registration>& registrations) {
    for (const auto& r : registrations) {
        if (r.sink) {
            return true;
        }
    }
    return false;
}

// Picks the targets, stores the event once under the lock and then posts its handle to each
// target, so every target reads the same stored copy; with no target nothing is stored and no
// handle is used up.
void Deliver(const RAWINPUT& input, bool systemWide) {
    std::vector<HWND> targets;
    LPARAM handle = 0;
    {
        std::lock_guard lock(R().lock);
        RawState& s = R();
        for (const auto& r : s.registrations) {
            if (r.kind != input.header.dwType) {
                continue;
            }
            // With the system-wide source running, a sink hears everything from it; taking our
            // own windows' events as well would report each one twice.
            const bool wanted = systemWide ? r.sink : !(r.sink && s.system);
            if (wanted) {
                targets.push_back(r.target);
            }
        }
        if (targets.empty()) {
            return;
        }
        // Example: handle 257 lands in slot 1 and replaces handle 1, after which reading handle 1
        // fails.
        const std::uint64_t id = s.nextHandle++;
        s.events[id % kKeptEvents] = {id, input};
        handle = static_cast<LPARAM>(id);
    }
    // Posting happens outside the lock, which GetRawInputData also takes.
    for (HWND target : targets) {
        PostMessageW(target, WM_INPUT, systemWide ? RIM_INPUTSINK : RIM_INPUT, handle);
    }
}

}  // namespace

// Every entry is checked before any is applied, so one bad entry leaves the registrations as they
// were.
bool RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) {
    if (devices == nullptr || count == 0 || size != sizeof(RAWINPUTDEVICE)) {
        return false;
    }
    for (UINT i = 0; i < count; ++i) {
        const RAWINPUTDEVICE& d = devices[i];
        const bool known =
            d.usUsagePage == HID_USAGE_PAGE_GENERIC &&
            (d.usUsage == HID_USAGE_GENERIC_MOUSE || d.usUsage == HID_USAGE_GENERIC_KEYBOARD);
        if (!known || ((d.dwFlags & RIDEV_REMOVE) == 0 && !IsWindow(d.hwndTarget))) {
            return false;
        }
    }
    // Declared before the lock guard, so a stopped source is destroyed after the lock is released.
    std::unique_ptr<detail::SystemRawSource> stopped;
    std::lock_guard lock(R().lock);
    RawState& s = R();
    for (UINT i = 0; i < count; ++i) {
        const RAWINPUTDEVICE& d = devices[i];
        const DWORD kind = d.usUsage == HID_USAGE_GENERIC_MOUSE ? RIM_TYPEMOUSE : RIM_TYPEKEYBOARD;
        // An earlier entry of this kind is dropped whether this entry adds or removes.
        std::erase_if(s.registrations, [kind](const Registration& r) { return r.kind == kind; });
        if ((d.dwFlags & RIDEV_REMOVE) == 0) {
            s.registrations.push_back({kind, d.hwndTarget, (d.dwFlags & RIDEV_INPUTSINK) != 0});
        }
    }
    if (WantsSystemSource(s.registrations)) {
        if (!s.system) {
            s.system = detail::StartX11RawSource(
                [](const RAWINPUT& input) { detail::DeliverRawInput(input, true); });
        }
    } else {
        // Joined after the lock is released: its thread may be waiting for the lock to deliver.
        stopped = std::move(s.system);
    }
    return true;
}

bool IsSystemWideRawInputAvailable() {
    return detail::X11RawInputAvailable();
}

bool GetRawInputData(LPARAM handle, RAWINPUT* out) {
    if (out == nullptr || handle <= 0) {
        return false;
    }
    std::lock_guard lock(R().lock);
    const auto id = static_cast<std::uint64_t>(handle);
    const auto& slot = R().events[id % kKeptEvents];
    // A slot now holding another id means the event was overwritten, and the read fails.
    if (slot.first != id) {
        return false;
    }
    *out = slot.second;
    return true;
}

// The table row for the usage supplies the scan code, the E0 flag and both the side-specific and
// the generic virtual key.
RAWINPUT RawKeyFromUsage(unsigned usage, bool down, bool repeat) {
    RAWINPUT input;
    input.header.dwType = RIM_TYPEKEYBOARD;
    RAWKEYBOARD& k = input.data.keyboard;
    k.Usage = static_cast<USHORT>(usage);
    k.Flags = down ? RI_KEY_MAKE : RI_KEY_BREAK;
    k.Repeat = down && repeat;
    if (const detail::KeyRow* row = detail::KeyByUsage(usage)) {
        k.MakeCode = row->scan;
        k.Flags |= row->extended ? RI_KEY_E0 : 0;
        k.SideVKey = static_cast<USHORT>(row->vk);
        k.VKey = static_cast<USHORT>(detail::GenericVk(row->vk));
    }
    // Alt counts as held when its key state says so or when this key is Alt itself, so pressing or
    // releasing Alt gives a system key message.
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0 || k.VKey == VK_MENU;
    k.Message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    GetCursorPos(&input.pt);
    input.time = NowMs();
    return input;
}

RAWINPUT RawMouseButton(USHORT buttonFlag, POINT screen) {
    RAWINPUT input;
    input.header.dwType = RIM_TYPEMOUSE;
    input.data.mouse.usButtonFlags = buttonFlag;
    input.pt = screen;
    input.time = NowMs();
    return input;
}

// Injected events take the path of our own windows' input: they reach non-sink registrations, and
// sinks only while no system-wide source runs.
void InjectRawInput(const RAWINPUT& input) {
    Deliver(input, false);
}

namespace detail {

void DeliverRawInput(const RAWINPUT& input, bool systemWide) {
    Deliver(input, systemWide);
}

}  // namespace detail
}  // namespace DUI
