/*
 * Checks and formats firmware version texts for the update service. LocalVersionText writes the
 * device's release number in upper-case hexadecimal, and ParseVersionAnswer accepts the service's
 * reply only as a short run of hex digits and dots. CompareVersions splits both texts at dots and
 * compares them part by part as hex numbers, using SplitParts and HexValue. DisplayVersion formats
 * either text for the pages.
 */
#include "update/firmware_version.h"

#include <cstdio>
#include <cwctype>
#include <vector>

namespace pellora {

namespace {

// This bounds the accepted answer: a part of at most nine hex digits needs at most 36 bits, well
// inside HexValue's 64-bit value.
constexpr size_t kMaxVersionLength = 9;
// Digits after the point when the version is shown.
constexpr size_t kMinorDigits = 2;

std::vector<std::wstring> SplitParts(const std::wstring& text) {
    // Starting with one empty part means an empty text gives one part, and "1..2" gives three
    // parts with an empty middle one, which HexValue reads as 0.
    std::vector<std::wstring> parts(1);
    for (wchar_t c : text) {
        if (c == L'.') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

unsigned long long HexValue(const std::wstring& part) {
    unsigned long long value = 0;
    for (wchar_t c : part) {
        int digit = 0;
        if (c >= L'0' && c <= L'9') {
            digit = c - L'0';
        } else if (c >= L'a' && c <= L'f') {
            digit = c - L'a' + 10;
        } else if (c >= L'A' && c <= L'F') {
            digit = c - L'A' + 10;
        } else {
            // Reading stops at the first non-hex character, so "1g" counts as 1.
            break;
        }
        value = value * 16 + static_cast<unsigned long long>(digit);
    }
    return value;
}

bool IsVersionChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '.';
}

}  // namespace

std::wstring LocalVersionText(int release_number) {
    if (release_number <= 0) {
        return L"";
    }
    wchar_t text[16];
    // Release number 261 gives "105", and the digits of an unsigned value fit the 16-character
    // buffer.
    std::swprintf(text, std::size(text), L"%X", static_cast<unsigned>(release_number));
    return text;
}

std::wstring DisplayVersion(const std::wstring& version) {
    if (version.empty()) {
        return L"";
    }
    if (version.find(L'.') != std::wstring::npos) {
        return L"V" + version;
    }
    std::wstring padded = version;
    if (padded.size() < kMinorDigits + 1) {
        padded.insert(0, kMinorDigits + 1 - padded.size(), L'0');
    }
    // This keeps the first character and the last two, so "1A3" shows as V1.A3 and "1234" as
    // V1.34.
    return L"V" + padded.substr(0, 1) + L"." + padded.substr(padded.size() - kMinorDigits);
}

int CompareVersions(const std::wstring& a, const std::wstring& b) {
    const std::vector<std::wstring> pa = SplitParts(a);
    const std::vector<std::wstring> pb = SplitParts(b);
    // Texts with different part counts are not compared: "1.2" against "1.2.0" gives 2.
    if (pa.size() != pb.size()) {
        return 2;
    }
    for (size_t i = 0; i < pa.size(); ++i) {
        const unsigned long long x = HexValue(pa[i]);
        const unsigned long long y = HexValue(pb[i]);
        if (x != y) {
            // For "1.9" against "1.A", 9 < 10 gives 1, meaning a is older.
            return x < y ? 1 : -1;
        }
    }
    return 0;
}

std::optional<std::wstring> ParseVersionAnswer(const std::string& body) {
    std::string_view text(body);
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty() || text.size() > kMaxVersionLength) {
        return std::nullopt;
    }
    std::wstring version;
    for (char c : text) {
        // A byte from 0x80 up also rejects the answer, so every accepted byte is ASCII and keeps
        // its value when widened.
        if (!IsVersionChar(c)) {
            return std::nullopt;
        }
        version.push_back(static_cast<wchar_t>(c));
    }
    // Dots alone name no version.
    if (version.find_first_not_of(L'.') == std::wstring::npos) {
        return std::nullopt;
    }
    return version;
}

}  // namespace pellora
