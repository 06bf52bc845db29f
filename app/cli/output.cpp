/*
 * Renders text for the tool's two outputs: JSON escaping, a terminal-safe form of stored names,
 * and a small JSON tree. Json values keep scalars as already-rendered text and objects or arrays
 * as ordered (name, value) pairs, and Dump serialises the tree recursively.
 */
#include "cli/output.h"

#include <cstdio>

namespace pellora::cli {

std::string JsonQuote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
                    out += escaped;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out + "\"";
}

std::string TerminalText(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char escaped[8];
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else if (c == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // U+0080..U+009F, the C1 controls (CSI among them).
            std::snprintf(escaped, sizeof escaped, "\\u%04X",
                          static_cast<unsigned char>(utf8[i + 1]));
            out += escaped;
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The default kind is an object, so Object() is a default-constructed value.
Json Json::Object() {
    return Json{};
}

Json Json::Array() {
    Json j;
    j.kind_ = Kind::kArray;
    return j;
}

Json Json::Number(long long value) {
    Json j;
    j.kind_ = Kind::kNumber;
    j.scalar_ = std::to_string(value);
    return j;
}

Json Json::String(const std::string& value) {
    Json j;
    j.kind_ = Kind::kString;
    // Quoted at build time, so Dump can print scalar_ unchanged.
    j.scalar_ = JsonQuote(value);
    return j;
}

Json Json::Bool(bool value) {
    Json j;
    j.kind_ = Kind::kBool;
    j.scalar_ = value ? "true" : "false";
    return j;
}

Json& Json::Add(const std::string& name, Json value) {
    members_.emplace_back(name, std::move(value));
    return *this;
}

// Array members reuse the pair list with an empty name, which Dump does not print for arrays.
Json& Json::Push(Json value) {
    members_.emplace_back(std::string(), std::move(value));
    return *this;
}

// Scalars return their stored text; objects and arrays join member Dumps with commas, names quoted
// only for objects.
std::string Json::Dump() const {
    if (kind_ != Kind::kObject && kind_ != Kind::kArray) {
        return scalar_;
    }
    std::string out = kind_ == Kind::kObject ? "{" : "[";
    bool first = true;
    for (const auto& [name, value] : members_) {
        if (!first)
            out += ",";
        first = false;
        if (kind_ == Kind::kObject)
            out += JsonQuote(name) + ":";
        out += value.Dump();
    }
    return out + (kind_ == Kind::kObject ? "}" : "]");
}

}  // namespace pellora::cli
