/*
 * Turns the raw bytes of an XML or HTML file into wide text and back. DecodeXmlBytes picks the
 * encoding from a byte-order mark, then from a leading '<' paired with a zero byte, then from the
 * declaration or meta charset that DeclaredEncoding finds, and finally from UTF-8 validity. It
 * decodes through DUI helpers or iconv. EncodeXmlText reverses this using the mark and the
 * declaration in the text. Both append one self-closing diagnostic element per event to the
 * caller's result string through AppendDiagnostic.
 */
#include "files/xml_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwctype>
#include <vector>

#include "base/text.h"
#include "files/xml_entities.h"

namespace pellora {
namespace {

// Declarations are searched for only within this many leading bytes, and then characters, so a
// declaration further in is ignored.
constexpr std::size_t kDeclarationWindow = 1024;

// Only ASCII letters are folded, and each character maps to exactly one character, so a lowered
// copy keeps every index of the original.
wchar_t LowerAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

std::wstring Lowered(std::wstring_view text) {
    std::wstring out(text);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Encoding names compare without case, and "UTF8" is the same as "UTF-8".
std::wstring Canonical(std::wstring_view name) {
    std::wstring out;
    for (wchar_t c : name) {
        if (c != L'-' && c != L'_') {
            out.push_back(LowerAscii(c));
        }
    }
    return out;
}

bool IsUtf8Name(std::wstring_view name) {
    return Canonical(name) == L"utf8";
}

enum class Utf16Kind { None, Little, Big };

// After Canonical, "utf16", "utf16le", "ucs2" and "unicode" mean little-endian, "utf16be" and
// "unicodefffe" mean big-endian, and any other name means None.
Utf16Kind Utf16Name(std::wstring_view name) {
    const std::wstring c = Canonical(name);
    if (c == L"utf16" || c == L"utf16le" || c == L"ucs2" || c == L"unicode") {
        return Utf16Kind::Little;
    }
    if (c == L"utf16be" || c == L"unicodefffe") {
        return Utf16Kind::Big;
    }
    return Utf16Kind::None;
}

// The value of name="..." (or '...' or unquoted) inside [from, to) of a lowered text.
std::wstring PseudoAttribute(std::wstring_view lowered, std::wstring_view original,
                             std::wstring_view name, std::size_t from, std::size_t to) {
    // Positions found in lowered are used to cut the value from original, so both must have equal
    // length and the result keeps the original case. A hit counts only when no letter or digit
    // comes before it and '=' follows after optional spaces; otherwise the search resumes past it.
    // So in "xencoding='a' encoding='b'" the result is "b". A hit at or past to, a missing value
    // or an unclosed quote gives an empty string.
    std::size_t at = from;
    while (true) {
        at = lowered.find(name, at);
        if (at == std::wstring_view::npos || at >= to) {
            return {};
        }
        std::size_t i = at + name.size();
        const bool starts_word = at == 0 || !std::iswalnum(static_cast<wint_t>(lowered[at - 1]));
        while (i < to && IsSpace(lowered[i])) {
            ++i;
        }
        if (!starts_word || i >= to || lowered[i] != L'=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < to && IsSpace(lowered[i])) {
            ++i;
        }
        if (i >= to) {
            return {};
        }
        std::size_t end = i;
        if (lowered[i] == L'"' || lowered[i] == L'\'') {
            const wchar_t quote = lowered[i++];
            end = lowered.find(quote, i);
            if (end == std::wstring_view::npos || end > to) {
                return {};
            }
        } else {
            while (end < to && !IsSpace(lowered[end]) && lowered[end] != L'>' &&
                   lowered[end] != L'?' && lowered[end] != L'/') {
                ++end;
            }
        }
        return std::wstring(original.substr(i, end - i));
    }
}

// Returns the charset of the first meta tag whose http-equiv is content-type and whose content
// holds "charset=". For content="text/html; charset=utf-8" that is "utf-8", cut at ';' or
// whitespace. A meta tag with no closing '>' ends the search with an empty result.
std::wstring MetaCharset(std::wstring_view lowered, std::wstring_view original) {
    std::size_t at = 0;
    while ((at = lowered.find(L"<meta", at)) != std::wstring_view::npos) {
        const std::size_t end = lowered.find(L'>', at);
        if (end == std::wstring_view::npos) {
            return {};
        }
        const std::wstring equiv =
            Lowered(PseudoAttribute(lowered, original, L"http-equiv", at, end));
        if (equiv == L"content-type") {
            const std::wstring content = PseudoAttribute(lowered, original, L"content", at, end);
            const std::wstring lowered_content = Lowered(content);
            const std::size_t cs = lowered_content.find(L"charset=");
            if (cs != std::wstring::npos) {
                std::size_t i = cs + 8;
                std::size_t stop = i;
                while (stop < content.size() && content[stop] != L';' && !IsSpace(content[stop])) {
                    ++stop;
                }
                return content.substr(i, stop - i);
            }
        }
        at = end;
    }
    return {};
}

std::size_t RemoveNuls(std::wstring& text) {
    const auto it = std::remove(text.begin(), text.end(), L'\0');
    const auto count = static_cast<std::size_t>(text.end() - it);
    text.erase(it, text.end());
    return count;
}

bool HasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Owns one iconv descriptor for a scope. iconv_open signals failure with (iconv_t)-1, which ok()
// tests and the destructor skips. Copying is deleted so the descriptor is closed only once.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

}  // namespace

// Appends one line such as <bom encoding="UTF-8"/> followed by a newline, escaping each value with
// EscapeXml and keeping the attributes in the given order.
void AppendDiagnostic(std::wstring& result, std::wstring_view name,
                      std::initializer_list<std::pair<const wchar_t*, std::wstring>> attributes) {
    result += L'<';
    result += name;
    for (const auto& [attr, value] : attributes) {
        result += L' ';
        result += attr;
        result += L"=\"";
        result += EscapeXml(value);
        result += L'"';
    }
    result += L"/>\n";
}

// An empty result means nothing was declared. A leading <?xml declaration, after optional
// whitespace, is the only place looked at when present, even if it has no encoding; its search
// ends at "?>" or at the window's end. For encoding='ISO-8859-1' it returns "ISO-8859-1" in the
// case used in text. When there is no declaration, a meta charset is used instead.
std::wstring DeclaredEncoding(std::wstring_view text) {
    const std::wstring_view head = text.substr(0, std::min(text.size(), kDeclarationWindow));
    const std::wstring lowered = Lowered(head);
    std::size_t start = 0;
    while (start < lowered.size() && IsSpace(lowered[start])) {
        ++start;
    }
    if (lowered.compare(start, 5, L"<?xml") == 0) {
        std::size_t end = lowered.find(L"?>", start);
        if (end == std::wstring::npos) {
            end = lowered.size();
        }
        return PseudoAttribute(lowered, head, L"encoding", start + 5, end);
    }
    return MetaCharset(lowered, head);
}

// Runs of other bytes always start and end at a sequence boundary
// (ASCII bytes are never part of a sequence), so decoding them apart gives the same result.
std::wstring DecodeUtf8Text(std::string_view bytes) {
    std::wstring out;
    // The output is sized to the byte count and trimmed at the end, so each run must decode to no
    // more wide characters than it has bytes.
    out.resize(bytes.size());
    wchar_t* o = out.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) {
            *o++ = static_cast<wchar_t>(bytes[i++]);
        }
        std::size_t j = i;
        while (j < n && static_cast<unsigned char>(bytes[j]) >= 0x80) {
            ++j;
        }
        if (j > i) {
            const std::wstring part = DUI::Utf8ToWide(bytes.substr(i, j - i));
            o = std::copy(part.begin(), part.end(), o);
            i = j;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

const char* FallbackCodePage() {
    return "WINDOWS-1252";
}

// Returns false only when iconv cannot open the encoding, and then leaves out untouched. Otherwise
// it decodes in chunks of 4096 characters, appending each chunk's output before looking at the
// error, so nothing already decoded is lost.
bool ConvertToWide(std::string_view bytes, const std::string& encoding, std::wstring& out) {
    Iconv cd("WCHAR_T", encoding.c_str());
    if (!cd.ok()) {
        return false;
    }
    out.clear();
    out.reserve(bytes.size());
    std::vector<wchar_t> buffer(4096);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* outp = reinterpret_cast<char*>(buffer.data());
        std::size_t out_left = buffer.size() * sizeof(wchar_t);
        const std::size_t r = iconv(cd.get(), &in, &in_left, &outp, &out_left);
        out.append(buffer.data(), (buffer.size() * sizeof(wchar_t) - out_left) / sizeof(wchar_t));
        if (r != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        out.push_back(static_cast<wchar_t>(DUI::kReplacementChar));
        if (errno != EILSEQ) {
            break;  // a sequence cut off by the end of the file
        }
        // An invalid byte is skipped, one byte at a time, and the shift state is reset, so
        // decoding resumes right after it.
        ++in;
        --in_left;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

// Each wchar_t that iconv cannot represent becomes one '?', is counted in lost and is skipped
// whole. A false result, with out and lost untouched, means iconv cannot open the encoding.
bool ConvertFromWide(std::wstring_view text, const std::string& encoding, std::string& out,
                     std::size_t& lost) {
    Iconv cd(encoding.c_str(), "WCHAR_T");
    if (!cd.ok()) {
        return false;
    }
    out.clear();
    lost = 0;
    std::vector<char> buffer(8192);
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    std::size_t in_left = text.size() * sizeof(wchar_t);
    while (in_left > 0) {
        char* outp = buffer.data();
        std::size_t out_left = buffer.size();
        const std::size_t r = iconv(cd.get(), &in, &in_left, &outp, &out_left);
        out.append(buffer.data(), buffer.size() - out_left);
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        ++lost;
        out.push_back('?');
        if (in_left < sizeof(wchar_t)) {
            break;
        }
        in += sizeof(wchar_t);
        in_left -= sizeof(wchar_t);
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    char* outp = buffer.data();
    std::size_t out_left = buffer.size();
    // A call with no input writes whatever shift sequence returns a stateful encoding to its
    // initial state, so the output does not end mid-shift.
    iconv(cd.get(), nullptr, nullptr, &outp, &out_left);
    out.append(buffer.data(), buffer.size() - out_left);
    return true;
}

// A byte-order mark wins and is stripped from body. Failing that, '<' paired with a zero byte
// gives the UTF-16 byte order. Failing that, the declaration in the first kDeclarationWindow
// bytes, read as UTF-8, names the encoding, and a body that starts with '<' but declares nothing
// is taken as UTF-8.
DecodedFile DecodeXmlBytes(std::string_view bytes, std::wstring& result) {
    DecodedFile file;
    const auto starts = [&](std::string_view prefix) {
        return bytes.substr(0, prefix.size()) == prefix;
    };
    std::string_view body = bytes;
    if (starts("\xEF\xBB\xBF")) {
        file.mark = FileMark::Utf8;
        file.encoding = L"UTF-8";
        body.remove_prefix(3);
    } else if (starts("\xFF\xFE")) {
        file.mark = FileMark::Utf16Le;
        file.encoding = L"UTF-16LE";
        body.remove_prefix(2);
    } else if (starts("\xFE\xFF")) {
        file.mark = FileMark::Utf16Be;
        file.encoding = L"UTF-16BE";
        body.remove_prefix(2);
    }
    if (file.mark != FileMark::None) {
        AppendDiagnostic(result, L"bom", {{L"encoding", file.encoding}});
    } else if (starts(std::string_view("<\0", 2))) {
        // UTF-16 without its mark: the first character shows the byte order.
        file.encoding = L"UTF-16LE";
    } else if (starts(std::string_view("\0<", 2))) {
        file.encoding = L"UTF-16BE";
    } else {
        const std::string_view head = body.substr(0, std::min(body.size(), kDeclarationWindow));
        file.encoding = DeclaredEncoding(DUI::Utf8ToWide(head));
        if (file.encoding.empty() && !body.empty() && body[0] == '<') {
            file.encoding = L"UTF-8";
        }
    }

    // The mark decides first. A name selects UTF-16 only when it is exactly "UTF-16LE" or
    // "UTF-16BE"; a declared "utf-16" goes on to the UTF-8 check or to iconv.
    const Utf16Kind utf16 = file.mark == FileMark::Utf16Le ? Utf16Kind::Little
                            : file.mark == FileMark::Utf16Be
                                ? Utf16Kind::Big
                                : (file.encoding == L"UTF-16LE"   ? Utf16Kind::Little
                                   : file.encoding == L"UTF-16BE" ? Utf16Kind::Big
                                                                  : Utf16Kind::None);
    if (utf16 == Utf16Kind::Little) {
        file.text = DUI::Utf16BytesToWide(body, DUI::ByteOrder::Little);
    } else if (utf16 == Utf16Kind::Big) {
        file.text = DUI::Utf16BytesToWide(body, DUI::ByteOrder::Big);
        AppendDiagnostic(result, L"endian_swap", {});
    } else if (IsUtf8Name(file.encoding) || DUI::IsValidUtf8(body)) {
        if (!IsUtf8Name(file.encoding) && HasNonAscii(body)) {
            AppendDiagnostic(result, L"utf8_detection", {{L"encoding", file.encoding}});
        }
        file.encoding = L"UTF-8";
        file.text = DecodeUtf8Text(body);
    } else {
        // The iconv name is recorded as the file's encoding whether or not conversion succeeds. If
        // iconv cannot open it, the bytes are read as UTF-8 and the diagnostic carries "unknown
        // encoding".
        const std::string name =
            file.encoding.empty() ? FallbackCodePage() : DUI::WideToUtf8(file.encoding);
        if (ConvertToWide(body, name, file.text)) {
            AppendDiagnostic(result, L"converted_to", {{L"encoding", DUI::Utf8ToWide(name)}});
        } else {
            AppendDiagnostic(result, L"converted_to",
                             {{L"encoding", DUI::Utf8ToWide(name)}, {L"msg", L"unknown encoding"}});
            file.text = DUI::Utf8ToWide(body);
        }
        file.encoding = DUI::Utf8ToWide(name);
    }
    // Only NUL bytes decode to NUL characters in UTF-8, and libc finds those fastest.
    const bool may_hold_nuls = utf16 != Utf16Kind::None || !IsUtf8Name(file.encoding) ||
                               std::memchr(body.data(), 0, body.size()) != nullptr;
    if (const std::size_t nulls = may_hold_nuls ? RemoveNuls(file.text) : 0; nulls > 0) {
        AppendDiagnostic(result, L"nulls_removed", {{L"count", std::to_wstring(nulls)}});
    }
    // The length reported is the size of the whole input, mark included.
    AppendDiagnostic(result, L"read",
                     {{L"encoding", file.encoding}, {L"length", std::to_wstring(bytes.size())}});
    return file;
}

// A UTF-16 mark decides first, then a UTF-16 declaration in text. No declaration, or a UTF-8 one,
// gives UTF-8, with its mark only for FileMark::Utf8. Any other declaration is produced through
// iconv, so text declaring "ISO-8859-1" comes out in that encoding, with unrepresentable
// characters written as '?' and counted in a conversion_loss diagnostic.
std::string EncodeXmlText(std::wstring_view text, FileMark mark, std::wstring& result) {
    Utf16Kind utf16 = mark == FileMark::Utf16Le   ? Utf16Kind::Little
                      : mark == FileMark::Utf16Be ? Utf16Kind::Big
                                                  : Utf16Kind::None;
    const std::wstring declared = DeclaredEncoding(text);
    if (utf16 == Utf16Kind::None) {
        utf16 = Utf16Name(declared);
    }
    // UTF-16 always goes out with its mark: without one the reader could not tell it from bytes.
    if (utf16 == Utf16Kind::Little) {
        return "\xFF\xFE" + DUI::WideToUtf16Bytes(text, DUI::ByteOrder::Little);
    }
    if (utf16 == Utf16Kind::Big) {
        return "\xFE\xFF" + DUI::WideToUtf16Bytes(text, DUI::ByteOrder::Big);
    }
    if (declared.empty() || IsUtf8Name(declared)) {
        return (mark == FileMark::Utf8 ? "\xEF\xBB\xBF" : "") + DUI::WideToUtf8(text);
    }
    std::string out;
    std::size_t lost = 0;
    if (!ConvertFromWide(text, DUI::WideToUtf8(declared), out, lost)) {
        // An encoding we cannot produce: UTF-8 reads back correctly whatever the declaration.
        AppendDiagnostic(result, L"converted_from",
                         {{L"encoding", L"UTF-8"}, {L"msg", L"unknown encoding " + declared}});
        return DUI::WideToUtf8(text);
    }
    AppendDiagnostic(result, L"converted_from", {{L"encoding", declared}});
    if (lost > 0) {
        AppendDiagnostic(result, L"conversion_loss", {{L"count", std::to_wstring(lost)}});
    }
    return out;
}

}  // namespace pellora
