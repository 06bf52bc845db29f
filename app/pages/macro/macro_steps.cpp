/*
 * Builds the texts the macro page shows for steps and macro names, clamps typed settings, reads
 * numbers from fields, and rewrites step timestamps so that each release carries its press's
 * timestamp. StepDescription sends each step kind to DelayText, or to StepText with a key or
 * button name, and returns empty for any other kind. MacroDisplayName rewrites a stored name's
 * known prefix and suffix. No function keeps state between calls, and PairTimestamps changes only
 * the vector it is given.
 */
#include "pages/macro/macro_steps.h"

#include "pages/key_names.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <map>
#include <set>
#include <utility>

namespace pellora {

namespace {

// Two spaces follow each arrow so the name starts clear of it. StepText picks the release arrow
// only for release kinds, so every other kind gets the press arrow.
constexpr const wchar_t* kPressArrow = L"\u2193  ";
constexpr const wchar_t* kReleaseArrow = L"\u2191  ";

// Stored names the program made itself, in either language it writes them in.
constexpr const wchar_t* kCustomWords[] = {L"Custom", L"\u81EA\u5B9A\u4E49"};
constexpr const wchar_t* kCopyWords[] = {L"Copy", L"\u590D\u5236"};

bool StartsWith(const std::wstring& text, const std::wstring& word) {
    return text.size() >= word.size() && text.compare(0, word.size(), word) == 0;
}

bool EndsWith(const std::wstring& text, const std::wstring& word) {
    return text.size() >= word.size() &&
           text.compare(text.size() - word.size(), word.size(), word) == 0;
}

}  // namespace

std::wstring DelayText(int ms) {
    return std::to_wstring(ms) + L" ms";
}

bool IsPressKind(int kind) {
    return kind == kMacroStepKeyDown || kind == kMacroStepButtonDown;
}

bool IsReleaseKind(int kind) {
    return kind == kMacroStepKeyUp || kind == kMacroStepButtonUp;
}

std::wstring StepText(int kind, const std::wstring& name) {
    return (IsReleaseKind(kind) ? kReleaseArrow : kPressArrow) + name;
}

std::wstring StepDescription(int kind, int value) {
    switch (kind) {
        case kMacroStepDelay:
            return DelayText(value);
        case kMacroStepKeyDown:
        case kMacroStepKeyUp:
            return StepText(kind, KeyNameForVirtualKey(value));
        case kMacroStepButtonDown:
        case kMacroStepButtonUp:
            return StepText(kind, MouseButtonName(value));
        default:
            return {};
    }
}

std::wstring MouseButtonName(int code) {
    switch (code) {
        case kButtonLeft:
            return L"LB";
        case kButtonRight:
            return L"RB";
        case kButtonMiddle:
            return L"MB";
        case kButtonBack:
            return L"Backward";
        case kButtonForward:
            return L"Forward";
        case kButtonScrollUp:
            return L"Scroll Up";
        case kButtonScrollDown:
            return L"Scroll Down";
        default:
            return {};
    }
}

// The prefix is handled before the suffix, and each loop stops at its first matching word.
// Example: stored "Custom3 Copy" with custom_text "Macro" and copy_text "copy" first becomes
// "Macro3 Copy". The trailing word is then cut and the space before it trimmed, giving "Macro3
// copy".
std::wstring MacroDisplayName(const std::wstring& stored, const std::wstring& custom_text,
                              const std::wstring& copy_text) {
    std::wstring name = stored;
    for (const wchar_t* word : kCustomWords) {
        if (StartsWith(name, word)) {
            name = custom_text + name.substr(std::wcslen(word));
            break;
        }
    }
    for (const wchar_t* word : kCopyWords) {
        if (EndsWith(name, word)) {
            std::wstring before = name.substr(0, name.size() - std::wcslen(word));
            // Trailing whitespace is dropped so that exactly one space joins the name and
            // copy_text, however many spaces the stored name had.
            while (!before.empty() && std::iswspace(before.back())) {
                before.pop_back();
            }
            name = before + L" " + copy_text;
            break;
        }
    }
    return name;
}

int ClampTypedDelay(int ms) {
    return std::clamp(ms, kMinDelay, kMaxTypedDelay);
}

int ClampPlayTimes(int times, int device_type) {
    // Example: device_type 200 caps at 999, while 201 and above cap at 255; a times of 0 becomes
    // 1.
    const int most = device_type < kFirstByteCountModel ? kMaxPlayTimesOld : kMaxPlayTimes;
    return std::clamp(times, kMinPlayTimes, most);
}

// Reads only the leading digits: "12a" gives 12, while "-5" and "" give 0. Each step is capped at
// INT_MAX inside a long long, so "99999999999" gives INT_MAX rather than wrapping.
int FieldNumber(const std::wstring& text) {
    long long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            break;
        }
        value = std::min<long long>(value * 10 + (c - L'0'), INT_MAX);
    }
    return static_cast<int>(value);
}

void PairTimestamps(std::vector<MacroStep>& steps) {
    // The press each release ends: the latest one of its kind pair and value still open.
    std::map<std::pair<int, int>, std::vector<std::size_t>> open;
    std::vector<long> partner(steps.size(), -1);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const MacroStep& s = steps[i];
        if (IsPressKind(s.kind)) {
            open[{s.kind, s.value}].push_back(i);
        } else if (IsReleaseKind(s.kind)) {
            // Relies on each release kind being one above its press kind. A release with no open
            // press keeps partner -1 and is then treated like any unpaired step.
            auto& presses = open[{s.kind - 1, s.value}];
            if (!presses.empty()) {
                partner[i] = static_cast<long>(presses.back());
                presses.pop_back();
            }
        }
    }
    // 0 and -1 mean "none" to the step list.
    std::set<int> used{0, -1};
    int highest = 0;
    for (const MacroStep& s : steps) {
        highest = std::max(highest, s.timestamp);
    }
    // Steps are visited in order, so a release's press, which comes earlier, already holds its
    // final timestamp when it is copied. An unpaired step keeps its timestamp unless 0, -1 or an
    // earlier step already took it; then it gets one past the highest seen. Example: timestamps 0,
    // 0, 5 give highest 5, so the steps become 6, 7, 5.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        MacroStep& s = steps[i];
        if (partner[i] >= 0) {
            s.timestamp = steps[static_cast<std::size_t>(partner[i])].timestamp;
            continue;
        }
        if (used.count(s.timestamp) != 0) {
            // When highest has reached INT_MAX, numbering restarts at 1, and the loop below skips
            // values already taken.
            s.timestamp = highest < INT_MAX ? ++highest : 1;
            while (used.count(s.timestamp) != 0) {
                ++s.timestamp;
            }
        }
        used.insert(s.timestamp);
    }
}

}  // namespace pellora
