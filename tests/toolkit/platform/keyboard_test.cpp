// The key table behind every keyboard path: virtual keys and scan codes both ways, the sides of
// Shift, Ctrl, Alt and Windows, key message parameters and key labels.
#include <gtest/gtest.h>

#include "tessel/platform/keyboard.h"
#include "tessel/platform/window.h"

using namespace DUI;

namespace {

struct KeyCase {
    UINT vk;
    UINT scan;
    bool extended;
    const wchar_t* label;  // headless: the English label
};

// One row per kind of key the mapping has to keep apart.
const KeyCase kKeys[] = {
    {'A', 0x1E, false, L"A"},
    {'0', 0x0B, false, L"0"},
    {VK_LSHIFT, 0x2A, false, L"Shift"},
    {VK_RSHIFT, 0x36, false, L"Right Shift"},
    {VK_LCONTROL, 0x1D, false, L"Ctrl"},
    {VK_RCONTROL, 0x1D, true, L"Right Ctrl"},
    {VK_LMENU, 0x38, false, L"Alt"},
    {VK_RMENU, 0x38, true, L"Right Alt"},
    {VK_LWIN, 0x5B, true, L"Windows"},
    {VK_RWIN, 0x5C, true, L"Right Windows"},
    {VK_APPS, 0x5D, true, L"Application"},
    {VK_OEM_1, 0x27, false, L";"},
    {VK_OEM_3, 0x29, false, L"`"},
    {VK_OEM_4, 0x1A, false, L"["},
    {VK_OEM_7, 0x28, false, L"'"},
    {VK_OEM_102, 0x56, false, L"\\"},
    {VK_NUMPAD0, 0x52, false, L"Num 0"},
    {VK_NUMPAD0 + 7, 0x47, false, L"Num 7"},
    {VK_DIVIDE, 0x35, true, L"Num /"},
    {VK_DECIMAL, 0x53, false, L"Num Del"},
    {VK_F13, 0x64, false, L"F13"},
    {VK_F24, 0x76, false, L"F24"},
    {VK_INSERT, 0x52, true, L"Insert"},
    {VK_SNAPSHOT, 0x37, true, L"Print Screen"},
    {VK_PAUSE, 0x45, false, L"Pause"},
    {VK_NUMLOCK, 0x45, true, L"Num Lock"},
    {VK_SCROLL, 0x46, false, L"Scroll Lock"},
    {VK_CAPITAL, 0x3A, false, L"Caps Lock"},
};

TEST(Keyboard, EveryKindOfKeyMapsBothWaysWithItsSideAndExtendedFlag) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << k.vk);
        EXPECT_EQ(MapVirtualKeyW(k.vk, MAPVK_VK_TO_VSC), k.scan);
        const UINT coded = k.extended ? (0xE000 | k.scan) : k.scan;
        EXPECT_EQ(MapVirtualKeyW(coded, MAPVK_VSC_TO_VK_EX), k.vk);
        wchar_t name[32];
        const LPARAM l = MAKELPARAM(1, k.scan) | (k.extended ? KF_EXTENDED : 0);
        EXPECT_EQ(GetKeyNameTextW(l, name, 32), static_cast<int>(std::wcslen(k.label)));
        EXPECT_STREQ(name, k.label);
    }
    // The generic codes of the modifiers, as WM_KEYDOWN carries them.
    EXPECT_EQ(MapVirtualKeyW(0xE01D, MAPVK_VSC_TO_VK), VK_CONTROL);
    EXPECT_EQ(MapVirtualKeyW(VK_SHIFT, MAPVK_VK_TO_VSC), 0x2Au);
    EXPECT_EQ(MapVirtualKeyW(0x7F, MAPVK_VSC_TO_VK_EX), 0u);
    wchar_t tiny[3];
    EXPECT_EQ(GetKeyNameTextW(MAKELPARAM(1, 0x36), tiny, 3), 2);
    EXPECT_STREQ(tiny, L"Ri");
    EXPECT_EQ(GetKeyNameTextW(MAKELPARAM(1, 0x7F), tiny, 3), 0);
}

LRESULT KeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(Keyboard, InjectedKeysCarryTheClassicParametersAndKeepTheSidesApart) {
    ASSERT_TRUE(UseBackend(BackendKind::Headless));
    WNDCLASSEXW wc;
    wc.lpfnWndProc = KeyProc;
    wc.lpszClassName = L"TesselKeys";
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, L"TesselKeys", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    std::vector<MSG> seen;
    const auto pump = [&] {
        PumpPendingMessages([&](MSG& m) {
            if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP) {
                seen.push_back(m);
            }
            return false;
        });
    };
    InjectKey(w, WM_KEYDOWN, VK_RCONTROL);
    pump();
    InjectKey(w, WM_KEYDOWN, VK_RCONTROL);
    pump();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].wParam, VK_CONTROL);
    EXPECT_EQ(seen[0].lParam, 1 | (0x1DL << 16) | KF_EXTENDED);
    EXPECT_EQ(seen[1].lParam & KF_REPEAT, KF_REPEAT);  // held: the previous state is down
    EXPECT_NE(GetKeyState(VK_RCONTROL) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_LCONTROL) & 0x8000, 0);
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);

    InjectKey(w, WM_KEYDOWN, VK_LCONTROL);
    InjectKey(w, WM_KEYUP, VK_RCONTROL);
    pump();
    EXPECT_EQ(seen.back().lParam & (KF_UP | KF_REPEAT), KF_UP | KF_REPEAT);
    EXPECT_EQ(GetKeyState(VK_RCONTROL) & 0x8000, 0);
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);  // the left one is still down
    InjectKey(w, WM_KEYUP, VK_LCONTROL);
    pump();
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    DestroyWindow(w);
}

}  // namespace
