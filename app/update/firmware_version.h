#pragma once
// The mouse's firmware version as the pages show it, and the rules the version check decides
// by: the local version is the release number in hexadecimal digits, the update service answers
// a short text of hexadecimal digits and dots, and both are shown as "V" + first digit + "." +
// last two digits.

#include <optional>
#include <string>

namespace pellora {

enum class UpdateState { kUnknown = 0, kNewer = 1, kCurrent = 2 };

// What the window knows about the current mouse's firmware; the pages draw their version lines
// from it.
struct FirmwareStatus {
    std::wstring local;   // "%X" of the release number; empty without a device
    std::wstring remote;  // the service's last accepted answer
    UpdateState state = UpdateState::kUnknown;
};

// "%X" of a release number; empty for 0 or less.
std::wstring LocalVersionText(int release_number);

// "V" + the first digit + "." + the last two; shorter texts are zero-padded first (5 -> V0.05).
// A text with dots is shown after the "V" as it is.
std::wstring DisplayVersion(const std::wstring& version);

// 1 when a is older than b, -1 when newer, 0 when equal, 2 when the two have a different
// number of dot-separated parts. Parts compare as hexadecimal numbers.
int CompareVersions(const std::wstring& a, const std::wstring& b);

// The service's body as a version text: white space and a byte-order mark trimmed, then 1 to 9
// characters of hexadecimal digits and dots; nothing otherwise.
std::optional<std::wstring> ParseVersionAnswer(const std::string& body);

}  // namespace pellora
