/*
 * Maps HID keyboard usages to display names and builds modifier-plus-key text. Letters, digits,
 * F-keys and keypad digits are named by arithmetic on their usage ranges, and the rest come from
 * the kNames table. A key that prints a character uses the layout's label instead when that label
 * is printable. Virtual keys are turned into a usage through KeyUsage and then named the same way,
 * with no layout label.
 */
#include "pages/key_names.h"

#include <cwctype>
#include <iterator>

#include "device/commands/encodings.h"

namespace pellora {

namespace {

struct UsageName {
    int usage;
    const wchar_t* name;
};

// Keys whose name does not depend on the layout (and the US names of the others, used when the
// layout gives no character).
constexpr UsageName kNames[] = {
    {0x28, L"Enter"},
    {0x29, L"Esc"},
    {0x2A, L"Backspace"},
    {0x2B, L"Tab"},
    {0x2C, L"Space"},
    {0x2D, L"-"},
    {0x2E, L"="},
    {0x2F, L"["},
    {0x30, L"]"},
    {0x31, L"\\"},
    {0x32, L"#"},
    {0x33, L";"},
    {0x34, L"'"},
    {0x35, L"`"},
    {0x36, L","},
    {0x37, L"."},
    {0x38, L"/"},
    {0x39, L"Caps Lock"},
    {0x46, L"Print Screen"},
    {0x47, L"Scroll Lock"},
    {0x48, L"Pause"},
    {0x49, L"Insert"},
    {0x4A, L"Home"},
    {0x4B, L"Page Up"},
    {0x4C, L"Delete"},
    {0x4D, L"End"},
    {0x4E, L"Page Down"},
    {0x4F, L"Right"},
    {0x50, L"Left"},
    {0x51, L"Down"},
    {0x52, L"Up"},
    {0x53, L"Num Lock"},
    {0x54, L"Num /"},
    {0x55, L"Num *"},
    {0x56, L"Num -"},
    {0x57, L"Num +"},
    {0x58, L"Num Enter"},
    {0x62, L"Num 0"},
    {0x63, L"Num ."},
    {0x64, L"\\"},
    {0x65, L"Application"},
    {0x89, L"\uFFE5"},
    {0xE0, L"Ctrl"},
    {0xE1, L"Shift"},
    {0xE2, L"Alt"},
    {0xE3, L"Windows"},
    {0xE4, L"RCtrl"},
    {0xE5, L"RShift"},
    {0xE6, L"RAlt"},
    {0xE7, L"RWindows"},
};

constexpr int kUsageA = 0x04;
constexpr int kUsageZ = 0x1D;
constexpr int kUsage1 = 0x1E;
constexpr int kUsage0 = 0x27;
constexpr int kUsageF1 = 0x3A;
constexpr int kUsageF12 = 0x45;
constexpr int kUsageF13 = 0x68;
constexpr int kUsageF24 = 0x73;
constexpr int kUsageNum1 = 0x59;
constexpr int kUsageNum9 = 0x61;
constexpr int kFirstModifier = 0xE0;
constexpr int kLastModifier = 0xE7;
// Keys that print a character, whose name the layout decides.
constexpr int kFirstPunctuation = 0x2D;
constexpr int kLastPunctuation = 0x38;
constexpr int kNonUsBackslash = 0x64;

// Covers letters and digits (0x04-0x27), punctuation 0x2D-0x38 and the non-US backslash. Enter to
// Space (0x28-0x2C) sit between these ranges and keep fixed names.
bool PrintsCharacter(int usage) {
    return (usage >= kUsageA && usage <= kUsage0) ||
           (usage >= kFirstPunctuation && usage <= kLastPunctuation) || usage == kNonUsBackslash;
}

// The range checks come before the table, so the table is searched only for usages outside them.
// For example, 0x05 gives "B", 0x3B gives "F2", 0x6A gives "F15" and 0x59 gives "Num 1".
std::wstring FixedName(int usage) {
    if (usage >= kUsageA && usage <= kUsageZ) {
        return std::wstring(1, static_cast<wchar_t>(L'A' + usage - kUsageA));
    }
    // Usage 0x27 is 0, not 10, so digits 1-9 run from 0x1E to 0x26 and 0 is handled separately.
    if (usage >= kUsage1 && usage < kUsage0) {
        return std::wstring(1, static_cast<wchar_t>(L'1' + usage - kUsage1));
    }
    if (usage == kUsage0) {
        return L"0";
    }
    if (usage >= kUsageF1 && usage <= kUsageF12) {
        return L"F" + std::to_wstring(usage - kUsageF1 + 1);
    }
    if (usage >= kUsageF13 && usage <= kUsageF24) {
        return L"F" + std::to_wstring(usage - kUsageF13 + 13);
    }
    if (usage >= kUsageNum1 && usage <= kUsageNum9) {
        return L"Num " + std::to_wstring(usage - kUsageNum1 + 1);
    }
    for (const UsageName& n : kNames) {
        if (n.usage == usage) {
            return n.name;
        }
    }
    return {};
}

}  // namespace

std::wstring KeyNameForUsage(int usage, const std::wstring& layout_label) {
    // The layout label is used only if its first character is printable and not a space; otherwise
    // the fixed US name is returned.
    if (PrintsCharacter(usage) && !layout_label.empty() && std::iswprint(layout_label[0]) &&
        layout_label[0] != L' ') {
        std::wstring label = layout_label;
        for (wchar_t& c : label) {
            // Upper-cases every character of the label, so a layout giving "q" shows "Q".
            c = static_cast<wchar_t>(std::towupper(c));
        }
        return label;
    }
    return FixedName(usage);
}

std::wstring KeyNameForVirtualKey(int virtual_key) {
    const int usage = KeyUsage(virtual_key);
    // A virtual key with no usage (KeyUsage returns 0) gives an empty name; no layout label is
    // involved here.
    return usage != 0 ? FixedName(usage) : std::wstring();
}

bool IsModifierUsage(int usage) {
    return usage >= kFirstModifier && usage <= kLastModifier;
}

std::wstring KeyWithModifiersText(int modifier_bits, const std::wstring& key_name) {
    static constexpr struct {
        int bit;
        const wchar_t* name;
    } kOrder[] = {{kModifierShift, L"Shift"},
                  {kModifierCtrl, L"Ctrl"},
                  {kModifierWin, L"Win"},
                  {kModifierAlt, L"Alt"}};
    std::wstring modifiers;
    // Walking kOrder fixes the text order whatever the bit values are. For example, bits Shift|Alt
    // (0x06) give "Shift+ Alt", and the return then adds " + " and the key name.
    for (const auto& m : kOrder) {
        if ((modifier_bits & m.bit) == 0) {
            continue;
        }
        // The first stands alone, each further one is appended as "+ Name".
        modifiers += modifiers.empty() ? std::wstring(m.name) : std::wstring(L"+ ") + m.name;
    }
    return modifiers.empty() ? key_name : modifiers + L" + " + key_name;
}

}  // namespace pellora
