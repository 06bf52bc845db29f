// Raw input on headless windows: registration, delivery as WM_INPUT and the events' contents.
#include <gtest/gtest.h>

#include <vector>

#include "tessel/platform/raw_input.h"
#include "tessel/platform/window.h"

using namespace DUI;

namespace {

// HID usages of the keyboard page (SDL's scancodes).
constexpr unsigned kUsageA = 4;
constexpr unsigned kUsageRightCtrl = 228;
constexpr unsigned kUsageKeypad1 = 89;

class RawInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(UseBackend(BackendKind::Headless));
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"TesselRaw";
        RegisterClassExW(&wc);
        hwnd_ = CreateWindowExW(0, L"TesselRaw", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(hwnd_, nullptr);
    }
    void TearDown() override {
        Register(RIDEV_REMOVE, nullptr);
        DestroyWindow(hwnd_);
        PumpPendingMessages();
    }
    bool Register(DWORD flags, HWND target, bool keyboard = true, bool mouse = true) {
        std::vector<RAWINPUTDEVICE> devices;
        if (mouse) {
            devices.push_back({HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_MOUSE, flags, target});
        }
        if (keyboard) {
            devices.push_back({HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_KEYBOARD, flags, target});
        }
        return RegisterRawInputDevices(devices.data(), static_cast<UINT>(devices.size()),
                                       sizeof(RAWINPUTDEVICE));
    }
    // The raw events delivered to the window since the last call.
    std::vector<RAWINPUT> Received() {
        std::vector<RAWINPUT> out;
        PumpPendingMessages([&](MSG& m) {
            if (m.message == WM_INPUT && m.hwnd == hwnd_) {
                EXPECT_EQ(m.wParam, RIM_INPUT);
                RAWINPUT input;
                EXPECT_TRUE(GetRawInputData(m.lParam, &input));
                out.push_back(input);
            }
            return false;
        });
        return out;
    }
    HWND hwnd_ = nullptr;
};

TEST_F(RawInput, KeysArriveWithScanCodeSideUsageAndRepeat) {
    ASSERT_TRUE(Register(0, hwnd_));
    InjectRawInput(RawKeyFromUsage(kUsageRightCtrl, true, false));
    InjectRawInput(RawKeyFromUsage(kUsageRightCtrl, true, true));
    InjectRawInput(RawKeyFromUsage(kUsageA, false, false));
    InjectRawInput(RawKeyFromUsage(kUsageKeypad1, true, false));
    const auto events = Received();
    ASSERT_EQ(events.size(), 4u);
    const RAWKEYBOARD& ctrl = events[0].data.keyboard;
    EXPECT_EQ(events[0].header.dwType, RIM_TYPEKEYBOARD);
    EXPECT_EQ(ctrl.MakeCode, 0x1D);
    EXPECT_EQ(ctrl.Flags, RI_KEY_MAKE | RI_KEY_E0);
    EXPECT_EQ(ctrl.VKey, VK_CONTROL);
    EXPECT_EQ(ctrl.SideVKey, VK_RCONTROL);
    EXPECT_EQ(ctrl.Usage, kUsageRightCtrl);
    EXPECT_EQ(ctrl.Message, WM_KEYDOWN);
    EXPECT_FALSE(ctrl.Repeat);
    EXPECT_TRUE(events[1].data.keyboard.Repeat);
    EXPECT_EQ(events[2].data.keyboard.Flags, RI_KEY_BREAK);
    EXPECT_EQ(events[2].data.keyboard.VKey, 'A');
    EXPECT_EQ(events[2].data.keyboard.Message, WM_KEYUP);
    EXPECT_EQ(events[3].data.keyboard.MakeCode, 0x4F);  // the keypad's own, not End's E0 4F
    EXPECT_EQ(events[3].data.keyboard.Flags, RI_KEY_MAKE);
}

TEST_F(RawInput, MouseButtonsIncludingBackAndForwardCarryTheScreenPoint) {
    ASSERT_TRUE(Register(0, hwnd_));
    const USHORT flags[] = {RI_MOUSE_LEFT_BUTTON_DOWN, RI_MOUSE_RIGHT_BUTTON_UP,
                            RI_MOUSE_MIDDLE_BUTTON_DOWN, RI_MOUSE_BUTTON_4_DOWN,
                            RI_MOUSE_BUTTON_5_UP};
    for (USHORT flag : flags) {
        InjectRawInput(RawMouseButton(flag, POINT{640, 360}));
    }
    const auto events = Received();
    ASSERT_EQ(events.size(), std::size(flags));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].header.dwType, RIM_TYPEMOUSE);
        EXPECT_EQ(events[i].data.mouse.usButtonFlags, flags[i]);
        EXPECT_EQ(events[i].pt.x, 640);
        EXPECT_EQ(events[i].pt.y, 360);
    }
}

TEST_F(RawInput, OnlyRegisteredKindsArriveAndRemovalEndsDelivery) {
    ASSERT_TRUE(Register(0, hwnd_, true, false));
    InjectRawInput(RawMouseButton(RI_MOUSE_LEFT_BUTTON_DOWN, POINT{1, 1}));
    InjectRawInput(RawKeyFromUsage(kUsageA, true, false));
    EXPECT_EQ(Received().size(), 1u);
    ASSERT_TRUE(Register(RIDEV_REMOVE, nullptr));
    InjectRawInput(RawKeyFromUsage(kUsageA, true, false));
    EXPECT_TRUE(Received().empty());
    // A destroyed target hears nothing and breaks nothing.
    ASSERT_TRUE(Register(0, hwnd_));
    DestroyWindow(hwnd_);
    InjectRawInput(RawKeyFromUsage(kUsageA, true, false));
    hwnd_ = CreateWindowExW(0, L"TesselRaw", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr);
}

TEST_F(RawInput, BadRegistrationsAndHandlesAreRefused) {
    RAWINPUTDEVICE device{HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_KEYBOARD, 0, hwnd_};
    EXPECT_FALSE(RegisterRawInputDevices(&device, 1, sizeof(device) - 1));
    EXPECT_FALSE(RegisterRawInputDevices(nullptr, 1, sizeof(device)));
    RAWINPUTDEVICE gamepad{HID_USAGE_PAGE_GENERIC, 5, 0, hwnd_};
    EXPECT_FALSE(RegisterRawInputDevices(&gamepad, 1, sizeof(gamepad)));
    RAWINPUTDEVICE noTarget{HID_USAGE_PAGE_GENERIC, HID_USAGE_GENERIC_KEYBOARD, 0, nullptr};
    EXPECT_FALSE(RegisterRawInputDevices(&noTarget, 1, sizeof(noTarget)));
    RAWINPUT input;
    EXPECT_FALSE(GetRawInputData(0, &input));
    EXPECT_FALSE(GetRawInputData(-5, &input));

    ASSERT_TRUE(Register(0, hwnd_));
    InjectRawInput(RawKeyFromUsage(kUsageA, true, false));
    LPARAM first = 0;
    PumpPendingMessages([&](MSG& m) {
        if (m.message == WM_INPUT && first == 0) {
            first = m.lParam;
        }
        return false;
    });
    ASSERT_NE(first, 0);
    EXPECT_TRUE(GetRawInputData(first, &input));
    for (int i = 0; i < 300; ++i) {  // the store keeps the last 256
        InjectRawInput(RawKeyFromUsage(kUsageA, true, false));
    }
    EXPECT_FALSE(GetRawInputData(first, &input));
    int delivered = 0;
    LPARAM last = 0;
    PumpPendingMessages([&](MSG& m) {
        if (m.message == WM_INPUT) {
            ++delivered;
            last = m.lParam;
        }
        return false;
    });
    EXPECT_EQ(delivered, 300);
    EXPECT_TRUE(GetRawInputData(last, &input));
}

}  // namespace
