/*
 * Reads one value from an INI-style text file. The file's bytes are decoded to wide text by their
 * byte-order mark, as UTF-8 when they are valid UTF-8, and otherwise through the fallback code
 * page. The text is then searched line by line for the key in the named section. The first
 * matching key in any section of that name wins, and its value comes back trimmed, unquoted and
 * cut to max_length UTF-16 units; a missing key gives an empty string.
 */
#include "files/profile_string.h"

#include <fstream>
#include <iterator>

#include "base/text.h"
#include "files/xml_encoding.h"

namespace pellora {
namespace {

// Line breaks are not blanks here, because lines are already split on them before trimming.
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f';
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only A to Z are folded, so non-ASCII letters must match exactly.
bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i];
        wchar_t y = b[i];
        if (x >= L'A' && x <= L'Z') {
            x = static_cast<wchar_t>(x - L'A' + L'a');
        }
        if (y >= L'A' && y <= L'Z') {
            y = static_cast<wchar_t>(y - L'A' + L'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Cuts to at most `max_units` UTF-16 code units without splitting a surrogate pair.
std::wstring CutToUtf16Units(std::wstring_view text, std::size_t max_units) {
    std::size_t units = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        // A code unit above 0xFFFF counts as two UTF-16 units: with a limit of 3, "a", one such
        // character and "b" keep only the first two.
        const std::size_t width = static_cast<std::uint32_t>(text[i]) > 0xFFFF ? 2 : 1;
        if (units + width > max_units) {
            break;
        }
        units += width;
    }
    return std::wstring(text.substr(0, i));
}

}  // namespace

std::wstring DecodeProfileBytes(std::string_view bytes) {
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xFF\xFE")) {
        return DUI::Utf16BytesToWide(bytes.substr(2), DUI::ByteOrder::Little);
    }
    if (starts("\xFE\xFF")) {
        return DUI::Utf16BytesToWide(bytes.substr(2), DUI::ByteOrder::Big);
    }
    if (starts("\xEF\xBB\xBF")) {
        return DUI::Utf8ToWide(bytes.substr(3));
    }
    if (DUI::IsValidUtf8(bytes)) {
        return DUI::Utf8ToWide(bytes);
    }
    std::wstring text;
    // When the code page cannot convert the bytes either, they are read as UTF-8 anyway rather
    // than giving nothing.
    if (!ConvertToWide(bytes, FallbackCodePage(), text)) {
        return DUI::Utf8ToWide(bytes);
    }
    return text;
}

std::wstring FindProfileString(std::wstring_view content, std::wstring_view section,
                               std::wstring_view key, std::size_t max_length) {
    bool in_section = false;
    std::size_t pos = 0;
    while (pos < content.size()) {
        // A CRLF pair ends the line at CR and leaves an empty line between, which the next step
        // skips.
        std::size_t end = content.find_first_of(L"\r\n", pos);
        if (end == std::wstring_view::npos) {
            end = content.size();
        }
        const std::wstring_view line = Trim(content.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == L';') {
            continue;
        }
        if (line.front() == L'[') {
            const std::size_t close = line.find(L']');
            // A header without ']' takes the rest of the line as its name, so "[Main" opens
            // section Main.
            const std::wstring_view name = Trim(
                line.substr(1, close == std::wstring_view::npos ? line.size() - 1 : close - 1));
            in_section = EqualsIgnoringAsciiCase(name, section);
            continue;
        }
        if (!in_section) {
            continue;
        }
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos ||
            !EqualsIgnoringAsciiCase(Trim(line.substr(0, equals)), key)) {
            continue;
        }
        std::wstring_view value = Trim(line.substr(equals + 1));
        // Matching quotes around the value are dropped: "abc" in quotes gives abc, but a value
        // with only an opening quote stays as it is.
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        // Text after an embedded NUL is dropped.
        const std::size_t nul = value.find(L'\0');
        if (nul != std::wstring_view::npos) {
            value = value.substr(0, nul);
        }
        return CutToUtf16Units(value, max_length);
    }
    return {};
}

std::wstring ReadProfileString(const std::filesystem::path& file, std::wstring_view section,
                               std::wstring_view key, std::size_t max_length) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    // The whole file is read at once; an open or read error gives an empty result, as a missing
    // key does.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return {};
    }
    return FindProfileString(DecodeProfileBytes(bytes), section, key, max_length);
}

}  // namespace pellora
