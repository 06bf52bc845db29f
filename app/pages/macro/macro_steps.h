#pragma once
// What the macro page shows and stores for a macro: the step texts, the mouse button names, the
// display name of a stored macro name, the clamps of its settings, and the timestamps that tie
// a press to its release. Pure functions, shared by the page, the recorder and the key dialog.

#include <string>
#include <vector>

#include "store/records.h"

namespace pellora {

// Mouse button codes of the steps (as the mouse plays them).
inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonRight = 2;
inline constexpr int kButtonMiddle = 4;
inline constexpr int kButtonBack = 8;
inline constexpr int kButtonForward = 16;
// The wheel entries of the step editor's button selector: button steps with codes of their own.
inline constexpr int kButtonScrollUp = 32;
inline constexpr int kButtonScrollDown = 64;

// Delays: typed or fixed ones 1 ... 10000 ms, recorded ones at most 31000 ms.
inline constexpr int kMinDelay = 1;
inline constexpr int kMaxTypedDelay = 10000;
inline constexpr int kMaxRecordedDelay = 31000;
// Play counts: models numbered from 201 on count to 255, older ones to 999.
inline constexpr int kMinPlayTimes = 1;
inline constexpr int kMaxPlayTimesOld = 999;
inline constexpr int kMaxPlayTimes = 255;
inline constexpr int kFirstByteCountModel = 201;

// "%d ms".
std::wstring DelayText(int ms);
// "↓  name" for a press (kinds 2 and 4), "↑  name" for a release.
std::wstring StepText(int kind, const std::wstring& name);
// "LB", "RB", "MB", "Backward", "Forward", "Scroll Up", "Scroll Down"; empty for other codes.
std::wstring MouseButtonName(int code);
// The text of a step stored without one (by another tool): made from its kind and value.
std::wstring StepDescription(int kind, int value);
bool IsPressKind(int kind);
bool IsReleaseKind(int kind);

// The name the macro list shows for a stored name: a leading "Custom" / "自定义" becomes
// `custom_text`, and a trailing "Copy" / "复制" becomes one space and `copy_text`.
std::wstring MacroDisplayName(const std::wstring& stored, const std::wstring& custom_text,
                              const std::wstring& copy_text);

int ClampTypedDelay(int ms);
int ClampPlayTimes(int times, int device_type);
// The number a field holds (digits only, leading ones; 0 when there are none), saturating
// instead of overflowing.
int FieldNumber(const std::wstring& text);

// Gives every release the timestamp of the press it ends (the latest unmatched press of the
// same kind pair and value before it) and every other step a timestamp of its own, keeping the
// timestamps already right. Steps stored by other tools may number each step apart; after this
// the editor changes a press and its release together.
void PairTimestamps(std::vector<MacroStep>& steps);

}  // namespace pellora
