#pragma once
// Reading the numbers of an exchange file strictly: whole decimal numbers within their limits,
// the first bad one described for the message that refuses the file.

#include <filesystem>
#include <optional>
#include <string>

#include "files/exchange/import_limits.h"

namespace pellora::exchange {

// A decimal whole number with an optional sign and nothing else ("9e99", "1.5", "0x10", " 7"
// and numbers beyond int are not).
std::optional<int> ParseWholeNumber(const std::wstring& text);

// Collects the first problem of a file being read.
class ImportCheck {
  public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The number `text` of `where` (e.g. "Mouse_DPI dpi_index") within `range`; on failure the
    // first error is kept and `fallback` returned.
    int Number(const std::string& where, const std::wstring& text, Range range, int fallback = 0);
    // The same, for a value only certain numbers of which are allowed.
    int OneOf(const std::string& where, const std::wstring& text, const int* allowed,
              std::size_t count, int fallback = 0);
    // A number clamped into `range` (model limits); refused only when it is not a number.
    int Clamped(const std::string& where, const std::wstring& text, Range range);
    void Fail(std::string error);

  private:
    std::string error_;
};

// Why `file` cannot be imported before it is even read ("not found", "is a folder", "larger
// than 16 MiB"), or empty when it may be read.
std::string CheckImportFile(const std::filesystem::path& file);

}  // namespace pellora::exchange
