#pragma once
// The names the program shows for keyboard keys: in the key page's custom key, the macro
// editor's steps and the key capture fields. A key is known by its HID keyboard usage (what the
// mouse sends); the macro steps keep virtual-key codes, which map onto the same names.

#include <string>

namespace pellora {

// Modifier bits of the byte the mouse sends with a key (left-hand keys; the right-hand ones use
// the high nibble).
inline constexpr int kModifierCtrl = 0x01;
inline constexpr int kModifierShift = 0x02;
inline constexpr int kModifierAlt = 0x04;
inline constexpr int kModifierWin = 0x08;

// The name of a key by HID usage. Keys that print a character take `layout_label` (the
// character the user's keyboard layout gives the key) when there is one, upper-cased; the
// others have fixed names ("Enter", "Print Screen", "Num 1", "RCtrl"). Empty for a usage with
// no name.
std::wstring KeyNameForUsage(int usage, const std::wstring& layout_label = {});
// The same for a virtual-key code of a macro step.
std::wstring KeyNameForVirtualKey(int virtual_key);
// True for the eight modifier usages (0xE0-0xE7).
bool IsModifierUsage(int usage);

// The description of a key with modifiers, as the key page shows it: the modifiers in the
// order Shift, Ctrl, Win, Alt ("Shift+ Alt"), then " + " and the key name; the key name alone
// without modifiers.
std::wstring KeyWithModifiersText(int modifier_bits, const std::wstring& key_name);

}  // namespace pellora
