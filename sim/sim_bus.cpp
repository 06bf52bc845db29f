/*
 * Simulates a HID bus of mice that a host can enumerate, open, write to and read from, and that
 * raises hot-plug events. All shared state lives in Core behind one mutex, and Core is shared by
 * pointer with every SimHandle so that open handles keep working memory after the bus is gone.
 * Plug builds an Attachment of three Nodes and OpenPath registers a HandleState for one of them.
 * Write runs a padded report through the firmware, applies the mouse's Fault, and Deliver queues
 * the answer, stamped with a ready time, on every live handle of the vendor node, where
 * ReadTimeout waits for it on the clock. Hot-plug callbacks run only after the mutex is released,
 * and memory changes are saved to the state file by writing a temporary file and renaming it.
 */
#include "sim_bus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "device/frame.h"
#include "mouse_firmware.h"

namespace pellora::sim {
namespace {

using TimePoint = DUI::Clock::time_point;

// Deliver drops the oldest entry once a handle holds more than this, so a 65th unread report
// pushes out the first.
constexpr std::size_t kHandleQueueLimit = 64;  // hidraw keeps this many reports per reader
// Only nodes with this interface number reach the firmware or receive input reports; Write on the
// other nodes accepts the bytes and does nothing else.
constexpr int kVendorInterface = 2;
// LoadStateLocked ignores the whole file unless its first line equals this text exactly.
constexpr const char* kStateHeader = "pellora-sim-state 1";

// One input report waiting in a handle's queue; ready is the earliest clock time a read may return
// it, which lies in the future for late answers.
struct Pending {
    TimePoint ready;
    std::vector<uint8_t> bytes;
};

// One hidraw node; ids come from Core::next_node, and path is derived from the id, so both are
// unique for the life of the bus.
struct Node {
    int id = 0;
    std::string path;
    int interface_number = 0;
    std::vector<HidUsagePair> collections;
};

// One plugged link of a mouse; Plug keeps at most one per device_type and link pair.
struct Attachment {
    int device_type = 0;
    Link link = Link::kCable;
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    uint16_t release_number = 0;
    std::vector<Node> nodes;
};

// The firmware plus bench state; received logs every write to the vendor node as written, before
// padding, even when no reply follows.
struct Mouse {
    explicit Mouse(const SimModel& model) : firmware(model) {}
    MouseFirmware firmware;
    bool powered = true;
    Fault fault;
    std::vector<std::vector<uint8_t>> received;
};

// Two lowercase digits per byte, high nibble first: {0x1F, 0xA0} gives "1fa0".
std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

// Accepts either case. Odd length fails before out is touched; a bad digit such as "1g" fails with
// the bytes before it already in out.
bool FromHex(const std::string& text, std::vector<uint8_t>& out) {
    if (text.size() % 2 != 0) {
        return false;
    }
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]);
        const int lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
}

}  // namespace

// Shared between a SimHandle and Core::handles. dead is set on detach or bus destruction and never
// cleared, so the handle's reads and writes return -1 from then on.
struct HandleState {
    int node_id = 0;
    bool dead = false;
    std::deque<Pending> queue;
};

// Every member is used under mutex; the helpers below take no lock and expect the caller to hold
// it.
struct SimulatedBus::Core {
    explicit Core(DUI::Clock& c) : clock(c) {}

    DUI::Clock& clock;
    // Mutable so the const query members of SimulatedBus can lock it.
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Mouse>> mice;
    std::vector<Attachment> attached;  // in plug order
    std::vector<std::shared_ptr<HandleState>> handles;
    // Never reset, so a replugged link gets new ids and paths, and handles on the old ones cannot
    // match them.
    int next_node = 0;
    HotPlugHandler handler;
    std::filesystem::path state_file;

    Mouse* FindMouse(int device_type) {
        for (auto& m : mice) {
            if (m->firmware.model().device_type == device_type) {
                return m.get();
            }
        }
        return nullptr;
    }

    Attachment* FindAttachment(int device_type, Link link) {
        for (Attachment& a : attached) {
            if (a.device_type == device_type && a.link == link) {
                return &a;
            }
        }
        return nullptr;
    }

    // On a match also sets *owner to the attachment holding the node; on a miss *owner is left as
    // it was.
    const Node* FindNode(int node_id, Attachment** owner) {
        for (Attachment& a : attached) {
            for (const Node& n : a.nodes) {
                if (n.id == node_id) {
                    *owner = &a;
                    return &n;
                }
            }
        }
        return nullptr;
    }

    // Vendor 0x1234, product 0xABCD, interface 2 and path "sim-hidraw5" give
    // "HID#VID_1234&PID_ABCD&MI_02#sim-hidraw5"; the fixed-width prefix fits in 48 bytes.
    static std::string Identity(const Attachment& a, const Node& n) {
        char text[48];
        std::snprintf(text, sizeof text, "HID#VID_%04X&PID_%04X&MI_%02X#", a.vendor_id,
                      a.product_id, n.interface_number);
        return text + n.path;
    }

    // Copies the report onto every live handle opened on the attachment's vendor node; handles on
    // other nodes never see it, and with no vendor node the id stays -1 and matches none.
    void Deliver(const Attachment& a, std::vector<uint8_t> bytes, TimePoint ready) {
        int vendor_node = -1;
        for (const Node& n : a.nodes) {
            if (n.interface_number == kVendorInterface) {
                vendor_node = n.id;
            }
        }
        for (auto& h : handles) {
            if (!h->dead && h->node_id == vendor_node) {
                h->queue.push_back({ready, bytes});
                if (h->queue.size() > kHandleQueueLimit) {
                    h->queue.pop_front();
                }
            }
        }
    }

    // Takes the link off the bus; returns the removal broadcasts to raise.
    std::vector<DeviceBroadcast> Detach(int device_type, Link link) {
        // Handles are marked dead and emptied before the attachment is erased, so a reader waking
        // from its sleep gets -1 instead of stale data; broadcasts are built first because
        // Identity needs the attachment.
        std::vector<DeviceBroadcast> removed;
        auto it = std::find_if(attached.begin(), attached.end(), [&](const Attachment& a) {
            return a.device_type == device_type && a.link == link;
        });
        if (it == attached.end()) {
            return removed;
        }
        for (const Node& n : it->nodes) {
            for (auto& h : handles) {
                if (h->node_id == n.id) {
                    h->dead = true;
                    h->queue.clear();
                }
            }
            // Removal broadcasts carry no collections.
            removed.push_back({Identity(*it, n), {}});
        }
        attached.erase(it);
        return removed;
    }

    // One line per mouse, "model_code hex-image", under the header; does nothing when no state
    // file is set.
    void SaveStateLocked() {
        if (state_file.empty()) {
            return;
        }
        std::ostringstream text;
        text << kStateHeader << "\n";
        for (const auto& m : mice) {
            text << m->firmware.model().model_code << " " << ToHex(SaveImage(m->firmware.memory()))
                 << "\n";
        }
        // A name of this process's own: two programs sharing the file must not write into
        // each other's half-finished copy.
        const std::filesystem::path temp =
            state_file.string() + "." + std::to_string(getpid()) + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << text.str();
            if (!out.flush()) {
                return;
            }
        }
        std::error_code ec;
        // The rename replaces the old file in one step, so a reader sees the old or the new
        // content whole; if it fails the temporary file is removed and the old file stays.
        std::filesystem::rename(temp, state_file, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
        }
    }

    // A missing file or wrong header changes nothing. Each bad line (no space, bad hex, image
    // LoadImage rejects) is skipped on its own, and a good line is applied to every mouse with
    // that model code.
    void LoadStateLocked() {
        std::ifstream in(state_file, std::ios::binary);
        std::string line;
        if (!in || !std::getline(in, line) || line != kStateHeader) {
            return;
        }
        while (std::getline(in, line)) {
            const std::size_t space = line.find(' ');
            if (space == std::string::npos) {
                continue;
            }
            const std::string code = line.substr(0, space);
            std::vector<uint8_t> image;
            if (!FromHex(line.substr(space + 1), image)) {
                continue;
            }
            const std::optional<OnboardMemory> memory = LoadImage(image);
            if (!memory) {
                continue;
            }
            for (auto& m : mice) {
                if (m->firmware.model().model_code == code) {
                    m->firmware.set_memory(*memory);
                }
            }
        }
    }

    // Writes the file only when the firmware reports a change, so commands that leave memory alone
    // cost no file write.
    void PersistIfChanged(Mouse& mouse) {
        if (mouse.firmware.TakeMemoryChanged()) {
            SaveStateLocked();
        }
    }

    // Callers invoke this after unlocking, with a copy of the handler, so a handler that calls
    // back into the bus cannot deadlock on the mutex.
    void Raise(const std::vector<DeviceBroadcast>& broadcasts, int event,
               const HotPlugHandler& to) {
        if (!to) {
            return;
        }
        for (const DeviceBroadcast& b : broadcasts) {
            to(b, event);
        }
    }
};

namespace {

// Holds Core by shared pointer, so it stays usable after SimulatedBus is destroyed; its destructor
// removes its state from Core::handles, which lowers OpenHandleCount.
class SimHandle final : public HidDevice {
  public:
    SimHandle(std::shared_ptr<SimulatedBus::Core> core, std::shared_ptr<HandleState> state)
        : core_(std::move(core)), state_(std::move(state)) {}
    ~SimHandle() override {
        std::lock_guard lock(core_->mutex);
        auto& handles = core_->handles;
        handles.erase(std::remove(handles.begin(), handles.end(), state_), handles.end());
    }
    SimHandle(const SimHandle&) = delete;
    SimHandle& operator=(const SimHandle&) = delete;

    int Write(const uint8_t* data, std::size_t length) override;
    int ReadTimeout(uint8_t* data, std::size_t length, int milliseconds) override;

  private:
    std::shared_ptr<SimulatedBus::Core> core_;
    std::shared_ptr<HandleState> state_;
};

// Returns length on success and -1 when the handle is dead, the node is gone or the report is
// rejected (empty, longer than kFrameSize, or a report id other than 0).
int SimHandle::Write(const uint8_t* data, std::size_t length) {
    std::vector<DeviceBroadcast> removed;
    HotPlugHandler handler;
    {
        std::lock_guard lock(core_->mutex);
        if (state_->dead || data == nullptr || length == 0 || length > kFrameSize || data[0] != 0) {
            return -1;
        }
        Attachment* attachment = nullptr;
        const Node* node = core_->FindNode(state_->node_id, &attachment);
        if (node == nullptr) {
            return -1;
        }
        if (node->interface_number != kVendorInterface) {
            return static_cast<int>(length);
        }
        Mouse* mouse = core_->FindMouse(attachment->device_type);
        mouse->received.emplace_back(data, data + length);
        // A 3-byte write becomes kFrameSize bytes, with zeros after the third.
        std::vector<uint8_t> report(kFrameSize, 0);  // the HID layer pads to the report length
        std::memcpy(report.data(), data, length);
        // received was already updated above, so the bench sees the write even though nothing
        // answers.
        if (attachment->link == Link::kReceiver && !mouse->powered) {
            return static_cast<int>(length);  // the receiver takes it; no mouse hears it
        }
        std::optional<std::vector<uint8_t>> reply =
            mouse->firmware.HandleOutput(report.data(), report.size(), true);
        // Saved before the fault is applied, so a memory change persists even when the answer is
        // dropped or delayed.
        core_->PersistIfChanged(*mouse);

        const TimePoint now = core_->clock.now();
        switch (mouse->fault.kind) {
            case FaultKind::kNone:
                break;
            case FaultKind::kNeverAnswer:
                reply.reset();
                break;
            case FaultKind::kAnswerLate:
                if (reply) {
                    // Queued with a future ready time; ReadTimeout will not return it before the
                    // clock reaches now plus delay.
                    core_->Deliver(*attachment, std::move(*reply), now + mouse->fault.delay);
                    reply.reset();
                }
                break;
            case FaultKind::kErrorStatus:
                if (reply) {
                    (*reply)[kReplyStatus] = mouse->fault.status;
                }
                break;
            case FaultKind::kGarbage:
                // Three junk reports (one byte, three bytes, and a full input report whose status
                // byte is 0x7F) share the answer's ready time and are queued ahead of it.
                if (reply) {
                    core_->Deliver(*attachment, {0xEE}, now);
                    core_->Deliver(*attachment, {0xEE, 0x05, 0x00}, now);
                    std::vector<uint8_t> noise(kInputReportSize, 0x5A);
                    noise[kReplyStatus] = 0x7F;
                    core_->Deliver(*attachment, noise, now);
                }
                break;
            case FaultKind::kDisconnectMidCommand:
                // The fault is cleared so it fires only once; the write still returns length even
                // though the link is gone.
                mouse->fault = Fault{};
                removed = core_->Detach(attachment->device_type, attachment->link);
                handler = core_->handler;
                reply.reset();
                break;
        }
        if (reply) {
            core_->Deliver(*attachment, std::move(*reply), now);
        }
    }
    // handler is empty unless the disconnect fault fired, so Raise then does nothing.
    core_->Raise(removed, kDeviceRemoveComplete, handler);
    return static_cast<int>(length);
}

// Returns the bytes copied, cut to length, 0 on timeout and -1 when dead. It sleeps once, outside
// the lock, until the head's ready time or the timeout, whichever comes first: with 30 ms and a
// head ready in 10 ms it sleeps 10 ms and returns that report. A negative timeout counts as 0.
int SimHandle::ReadTimeout(uint8_t* data, std::size_t length, int milliseconds) {
    DUI::Clock& clock = core_->clock;
    // Called only with the lock held and a non-empty queue.
    auto take = [&]() -> int {
        Pending p = std::move(state_->queue.front());
        state_->queue.pop_front();
        const std::size_t n = std::min(length, p.bytes.size());
        std::memcpy(data, p.bytes.data(), n);
        return static_cast<int>(n);
    };
    DUI::Clock::duration wait{};
    {
        std::lock_guard lock(core_->mutex);
        if (state_->dead || data == nullptr) {
            return -1;
        }
        const TimePoint now = clock.now();
        if (!state_->queue.empty() && state_->queue.front().ready <= now) {
            return take();
        }
        const TimePoint limit = now + std::chrono::milliseconds(std::max(milliseconds, 0));
        TimePoint until = limit;
        if (!state_->queue.empty() && state_->queue.front().ready < limit) {
            until = state_->queue.front().ready;
        }
        wait = until - now;
    }
    // Unlocked, so writers and other handles can proceed during the wait; a report that becomes
    // ready during the sleep is still returned afterwards.
    clock.sleep_for(wait);
    std::lock_guard lock(core_->mutex);
    if (state_->dead) {
        return -1;
    }
    if (!state_->queue.empty() && state_->queue.front().ready <= clock.now()) {
        return take();
    }
    return 0;
}

}  // namespace

SimulatedBus::SimulatedBus(DUI::Clock& clock) : core_(std::make_shared<Core>(clock)) {}

// Open SimHandles keep Core alive but fail from here on, and no callbacks are raised after this.
SimulatedBus::~SimulatedBus() {
    std::lock_guard lock(core_->mutex);
    for (auto& h : core_->handles) {
        h->dead = true;
    }
    core_->handler = nullptr;
}

bool SimulatedBus::AddMouse(const SimModel& model) {
    std::lock_guard lock(core_->mutex);
    if (core_->FindMouse(model.device_type) != nullptr) {
        return false;
    }
    core_->mice.push_back(std::make_unique<Mouse>(model));
    return true;
}

// The model's product id for the link chooses the link; 0 means the model has no such link. Builds
// interfaces 0, 1 and 2, then raises one arrival per node after unlocking.
bool SimulatedBus::Plug(int device_type, Link link) {
    std::vector<DeviceBroadcast> arrived;
    HotPlugHandler handler;
    {
        std::lock_guard lock(core_->mutex);
        Mouse* mouse = core_->FindMouse(device_type);
        if (mouse == nullptr || core_->FindAttachment(device_type, link) != nullptr) {
            return false;
        }
        const SimModel& model = mouse->firmware.model();
        const uint16_t pid =
            link == Link::kCable ? model.cable_product_id : model.receiver_product_id;
        if (pid == 0) {
            return false;
        }
        Attachment a;
        a.device_type = device_type;
        a.link = link;
        a.vendor_id = model.vendor_id;
        a.product_id = pid;
        a.release_number = model.release_number;
        // Indexed by interface number; the vendor interface takes its collections from the model.
        const std::vector<HidUsagePair> layouts[3] = {
            {{0x0001, 0x0002}},
            {{0x0001, 0x0006}, {0x000C, 0x0001}},
            model.vendor_collections,
        };
        for (int i = 0; i < 3; ++i) {
            Node n;
            n.id = core_->next_node++;
            n.path = "sim-hidraw" + std::to_string(n.id);
            n.interface_number = i;
            n.collections = layouts[i];
            arrived.push_back({Core::Identity(a, n), n.collections});
            a.nodes.push_back(std::move(n));
        }
        core_->attached.push_back(std::move(a));
        handler = core_->handler;
    }
    core_->Raise(arrived, kDeviceArrival, handler);
    return true;
}

// False when the link was not attached; otherwise removal broadcasts are raised outside the lock.
bool SimulatedBus::Unplug(int device_type, Link link) {
    std::vector<DeviceBroadcast> removed;
    HotPlugHandler handler;
    {
        std::lock_guard lock(core_->mutex);
        removed = core_->Detach(device_type, link);
        handler = core_->handler;
    }
    if (removed.empty()) {
        return false;
    }
    core_->Raise(removed, kDeviceRemoveComplete, handler);
    return true;
}

// Setting the current state again succeeds without a report; only a receiver link carries the link
// report, since a cable has none.
bool SimulatedBus::SetMousePower(int device_type, bool on) {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    if (mouse == nullptr) {
        return false;
    }
    if (mouse->powered == on) {
        return true;
    }
    mouse->powered = on;
    if (Attachment* receiver = core_->FindAttachment(device_type, Link::kReceiver)) {
        core_->Deliver(*receiver, mouse->firmware.LinkReport(on), core_->clock.now());
    }
    return true;
}

// Sends through the cable when plugged, otherwise through the receiver only while powered on;
// returns true even when no link carries the report, and saves any memory change regardless.
bool SimulatedBus::PressDpiButton(int device_type) {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    if (mouse == nullptr) {
        return false;
    }
    std::vector<uint8_t> report = mouse->firmware.PressDpiButton();
    core_->PersistIfChanged(*mouse);
    if (Attachment* cable = core_->FindAttachment(device_type, Link::kCable)) {
        core_->Deliver(*cable, std::move(report), core_->clock.now());
    } else if (Attachment* receiver = core_->FindAttachment(device_type, Link::kReceiver);
               receiver != nullptr && mouse->powered) {
        core_->Deliver(*receiver, std::move(report), core_->clock.now());
    }
    return true;
}

bool SimulatedBus::SetBattery(int device_type, int level, int charge_state) {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    if (mouse == nullptr) {
        return false;
    }
    mouse->firmware.SetBattery(level, charge_state);
    return true;
}

bool SimulatedBus::SetFault(int device_type, const Fault& fault) {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    if (mouse == nullptr) {
        return false;
    }
    mouse->fault = fault;
    return true;
}

// Bypasses the firmware and any fault, and is ready at once.
bool SimulatedBus::InjectReport(int device_type, Link link, const std::vector<uint8_t>& report) {
    std::lock_guard lock(core_->mutex);
    Attachment* a = core_->FindAttachment(device_type, link);
    if (a == nullptr) {
        return false;
    }
    core_->Deliver(*a, report, core_->clock.now());
    return true;
}

std::string SimulatedBus::DumpJson(int device_type) const {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    if (mouse == nullptr) {
        return {};
    }
    return sim::DumpJson(mouse->firmware.memory(), mouse->firmware.model().model_code);
}

bool SimulatedBus::GetMemory(int device_type, OnboardMemory& out) const {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    if (mouse == nullptr) {
        return false;
    }
    out = mouse->firmware.memory();
    return true;
}

// Saves at once, whether or not the memory differs.
bool SimulatedBus::SetMemory(int device_type, const OnboardMemory& memory) {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    if (mouse == nullptr) {
        return false;
    }
    mouse->firmware.set_memory(memory);
    core_->SaveStateLocked();
    return true;
}

// Loads first; the file is not rewritten until the next memory change.
void SimulatedBus::SetStateFile(const std::filesystem::path& file) {
    std::lock_guard lock(core_->mutex);
    core_->state_file = file;
    core_->LoadStateLocked();
}

// Returns a copy; an unknown mouse gives an empty list.
std::vector<std::vector<uint8_t>> SimulatedBus::ReceivedReports(int device_type) const {
    std::lock_guard lock(core_->mutex);
    Mouse* mouse = core_->FindMouse(device_type);
    return mouse != nullptr ? mouse->received : std::vector<std::vector<uint8_t>>{};
}

int SimulatedBus::OpenHandleCount() const {
    std::lock_guard lock(core_->mutex);
    return static_cast<int>(core_->handles.size());
}

bool SimulatedBus::Init() {
    return true;
}

void SimulatedBus::Exit() {}

// One entry per node and collection, in plug order, so a vendor node with two collections appears
// twice with the same path.
std::vector<HidNodeInfo> SimulatedBus::Enumerate() {
    std::lock_guard lock(core_->mutex);
    std::vector<HidNodeInfo> nodes;
    for (const Attachment& a : core_->attached) {
        for (const Node& n : a.nodes) {
            for (const HidUsagePair& c : n.collections) {
                nodes.push_back({n.path, a.vendor_id, a.product_id, a.release_number, c.usage_page,
                                 c.usage, n.interface_number});
            }
        }
    }
    return nodes;
}

// Each call makes a new handle with its own queue, even for a path already open; an unplugged path
// returns nullptr.
std::unique_ptr<HidDevice> SimulatedBus::OpenPath(const std::string& path) {
    std::lock_guard lock(core_->mutex);
    for (const Attachment& a : core_->attached) {
        for (const Node& n : a.nodes) {
            if (n.path == path) {
                auto state = std::make_shared<HandleState>();
                state->node_id = n.id;
                core_->handles.push_back(state);
                return std::make_unique<SimHandle>(core_, std::move(state));
            }
        }
    }
    return nullptr;
}

// Replaces any earlier handler; it runs on whichever thread calls Plug, Unplug or a Write that
// triggers a disconnect.
bool SimulatedBus::Start(HotPlugHandler handler) {
    std::lock_guard lock(core_->mutex);
    core_->handler = std::move(handler);
    return true;
}

void SimulatedBus::Stop() {
    std::lock_guard lock(core_->mutex);
    core_->handler = nullptr;
}

}  // namespace pellora::sim
