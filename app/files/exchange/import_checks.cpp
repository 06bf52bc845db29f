/*
 * Parses exchange-file numbers strictly and records the first thing wrong with a file.
 * ParseWholeNumber underlies the three ImportCheck readers, which differ in what they do with a
 * parsed value. Number refuses it outside a range, OneOf refuses it outside a list, and Clamped
 * pulls it into the range. Every failure goes through Fail, which keeps only the first message.
 * CheckImportFile looks at the file on disk before any of this runs.
 */
#include "files/exchange/import_checks.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "base/text.h"

namespace pellora::exchange {

std::optional<int> ParseWholeNumber(const std::wstring& text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
        i = 1;
    }
    // Covers both "" and a lone sign such as "-".
    if (i >= text.size()) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - L'0');
        // Stopping once past INT_MAX + 1 keeps the sum far from long long overflow while still
        // letting "-2147483648" through. Its magnitude 2147483648 equals INT_MAX + 1 and negates
        // to INT_MIN, whereas "2147483648" is refused just below.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

namespace {

std::string Quoted(const std::string& where, const std::wstring& text) {
    return where + "=\"" + DUI::WideToUtf8(text) + "\"";
}

}  // namespace

void ImportCheck::Fail(std::string error) {
    // Later errors are dropped, so the message names the first bad value in reading order.
    if (error_.empty()) {
        error_ = std::move(error);
    }
}

int ImportCheck::Number(const std::string& where, const std::wstring& text, Range range,
                        int fallback) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value) {
        Fail(Quoted(where, text) + " is not a whole number");
        return fallback;
    }
    if (*value < range.low || *value > range.high) {
        Fail(Quoted(where, text) + " is out of range (" + std::to_string(range.low) + " to " +
             std::to_string(range.high) + ")");
        return fallback;
    }
    return *value;
}

int ImportCheck::OneOf(const std::string& where, const std::wstring& text, const int* allowed,
                       std::size_t count, int fallback) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value) {
        Fail(Quoted(where, text) + " is not a whole number");
        return fallback;
    }
    if (std::find(allowed, allowed + count, *value) == allowed + count) {
        std::string list;
        for (std::size_t n = 0; n < count; ++n) {
            // Builds a list such as "8, 4, 2, 1" for the message.
            list += (n == 0 ? "" : ", ") + std::to_string(allowed[n]);
        }
        Fail(Quoted(where, text) + " is not one of " + list);
        return fallback;
    }
    return *value;
}

int ImportCheck::Clamped(const std::string& where, const std::wstring& text, Range range) {
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value) {
        Fail(Quoted(where, text) + " is not a whole number");
        return range.low;
    }
    // With the range 50 to 26000, "30000" gives 26000 and "10" gives 50, and no error is recorded.
    return std::clamp(*value, range.low, range.high);
}

std::string CheckImportFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overloads report problems through `error` instead of throwing. A path that
    // cannot be examined yields a status for which exists is false, so it reads as not found.
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return "not found";
    }
    if (std::filesystem::is_directory(status)) {
        return "is a folder, not a file";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "is not a regular file";
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return "cannot be read: " + error.message();
    }
    // kMaxImportBytes is 16 MiB, which matches the message.
    if (size > kMaxImportBytes) {
        return "is larger than 16 MiB";
    }
    return {};
}

}  // namespace pellora::exchange
