/*
 * Wraps a HID backend so that every report written to or read from the devices it opens goes to
 * the debug trace as one hex line. MakeTracingBackend builds a TracingBackend whose Init, Exit and
 * Enumerate pass straight to the inner backend. Its OpenPath wraps each opened device in a
 * TracingDevice, which formats frames with FormatFrameLine and forwards them.
 */
#include "core/frame_trace.h"

#include "platform/trace.h"

namespace pellora {

namespace {

class TracingDevice final : public HidDevice {
  public:
    explicit TracingDevice(std::unique_ptr<HidDevice> inner) : inner_(std::move(inner)) {}

    int Write(const uint8_t* data, std::size_t length) override {
        // The line is traced before forwarding, so it appears even when the inner write fails.
        Trace(kTraceDebug, "%s", FormatFrameLine('>', data, length).c_str());
        return inner_->Write(data, length);
    }

    int ReadTimeout(uint8_t* data, std::size_t length, int milliseconds) override {
        const int n = inner_->ReadTimeout(data, length, milliseconds);
        // A zero or negative count, such as a timeout, leaves no trace line.
        if (n > 0) {
            Trace(kTraceDebug, "%s",
                  FormatFrameLine('<', data, static_cast<std::size_t>(n)).c_str());
        }
        return n;
    }

  private:
    std::unique_ptr<HidDevice> inner_;
};

class TracingBackend final : public HidBackend {
  public:
    // owned_ only keeps an owned backend alive as long as this object; every call goes through
    // inner_, which refers either into owned_ or to a backend the caller keeps.
    TracingBackend(std::unique_ptr<HidBackend> owned, HidBackend& inner)
        : owned_(std::move(owned)), inner_(inner) {}

    bool Init() override { return inner_.Init(); }
    void Exit() override { inner_.Exit(); }
    std::vector<HidNodeInfo> Enumerate() override { return inner_.Enumerate(); }
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override {
        std::unique_ptr<HidDevice> device = inner_.OpenPath(path);
        if (!device) {
            return nullptr;
        }
        return std::make_unique<TracingDevice>(std::move(device));
    }

  private:
    std::unique_ptr<HidBackend> owned_;
    HidBackend& inner_;
};

}  // namespace

std::string FormatFrameLine(char direction, const uint8_t* data, std::size_t length) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line;
    // Each byte adds a space and two digits: '>' with bytes 0x00 0x12 gives "> 00 12", and an
    // empty frame gives just the marker.
    line.reserve(2 + 3 * length);
    line.push_back(direction);
    for (std::size_t i = 0; i < length; ++i) {
        line.push_back(' ');
        line.push_back(kHex[data[i] >> 4]);
        line.push_back(kHex[data[i] & 0x0F]);
    }
    return line;
}

std::unique_ptr<HidBackend> MakeTracingBackend(std::unique_ptr<HidBackend> inner) {
    // The reference is taken before the move, because inner is empty afterwards.
    HidBackend& ref = *inner;
    return std::make_unique<TracingBackend>(std::move(inner), ref);
}

std::unique_ptr<HidBackend> MakeTracingBackend(HidBackend& inner) {
    return std::make_unique<TracingBackend>(nullptr, inner);
}

}  // namespace pellora
