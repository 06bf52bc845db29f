// Parsing and walking a 1 MB and a 10 MB document with XmlDoc, and the same with pugixml for
// scale. The target is XmlDoc's parse within three times pugixml's.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>

#include "base/text.h"
#include "files/xml_doc.h"
#include "files/xml_encoding.h"

namespace {

// A profile-like document: groups of items with several attributes, some with references.
std::string MakeDocument(std::size_t bytes) {
    // Starts with the XML declaration and the opening root element using CRLF line ends, then adds
    // whole groups until the target is reached, so the result is somewhat larger than requested.
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile version=\"1\">\r\n";
    int group = 0;
    while (doc.size() < bytes) {
        doc += "<keyitems group=\"" + std::to_string(group++) + "\">\r\n";
        // Each group holds 20 items whose description has an escaped ampersand and a multi-byte
        // UTF-8 character, so entity handling and decoding both get exercised.
        for (int i = 0; i < 20; ++i) {
            doc += "<item key_code=\"" + std::to_string(i) +
                   "\" macro_type=\"2\" macro_value=\"4\" macro_value2=\"0\" macro_value3=\"0\" "
                   "macro_desc=\"Ctrl &amp; Shift + \xE9\x85\x8D\"/>\r\n";
        }
        doc += "<!-- group end --></keyitems>\r\n";
    }
    doc += "</profile>\r\n";
    return doc;
}

// Each document is built once, on the first call, as a function-local static; any argument other
// than 1 returns the 10 MB document.
const std::string& Document(int megabytes) {
    static const std::string one = MakeDocument(1u << 20);
    static const std::string ten = MakeDocument(10u << 20);
    return megabytes == 1 ? one : ten;
}

// Walks depth first with XmlDoc's cursor: on each element found it counts the element plus what
// VisitAttributes returns, then enters it. When no further element is found at the current level,
// it leaves to the parent.
std::size_t WalkXmlDoc(pellora::XmlDoc& doc) {
    std::size_t visited = 0;
    doc.ResetPos();
    int depth = 0;
    while (true) {
        if (doc.FindNextElement()) {
            ++visited;
            visited += doc.VisitAttributes([](std::wstring_view, const std::wstring& value) {
                benchmark::DoNotOptimize(value.data());
            });
            doc.EnterElement();
            ++depth;
            continue;
        }
        // depth counts EnterElement calls not yet matched by LeaveElement, so the walk ends once
        // the top level has no more elements instead of leaving past where it started.
        if (depth == 0) {
            return visited;
        }
        doc.LeaveElement();
        --depth;
    }
}

// Recursively counts element nodes and their attributes; other node types, such as the comment at
// the end of each group, are skipped but not descended into.
std::size_t WalkPugi(const pugi::xml_node& root) {
    std::size_t visited = 0;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        ++visited;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            benchmark::DoNotOptimize(a.value());
            ++visited;
        }
        visited += WalkPugi(node);
    }
    return visited;
}

// Bytes to index, as LoadFile does after reading the file.
void BM_XmlDocParse(benchmark::State& state) {
    const std::string& bytes = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::wstring result;
        // Decoding into wide text is inside the timed loop, so this parse includes the conversion
        // that pugixml, reading the UTF-8 bytes directly, does not need.
        pellora::DecodedFile decoded = pellora::DecodeXmlBytes(bytes, result);
        pellora::XmlDoc doc;
        benchmark::DoNotOptimize(doc.SetText(std::move(decoded.text)));
    }
    // Throughput counts the UTF-8 input size for both parsers, so their rates compare on the same
    // bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_XmlDocParse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_PugiParse(benchmark::State& state) {
    const std::string& bytes = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PugiParse)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_XmlDocParseAndWalk(benchmark::State& state) {
    const std::string& bytes = Document(static_cast<int>(state.range(0)));
    std::size_t visited = 0;
    for (auto _ : state) {
        std::wstring result;
        pellora::DecodedFile decoded = pellora::DecodeXmlBytes(bytes, result);
        pellora::XmlDoc doc;
        doc.SetText(std::move(decoded.text));
        visited = WalkXmlDoc(doc);
    }
    // Only the last iteration's count is reported, which is enough because every iteration parses
    // the same bytes.
    state.counters["nodes"] = static_cast<double>(visited);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_XmlDocParseAndWalk)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_PugiParseAndWalk(benchmark::State& state) {
    const std::string& bytes = Document(static_cast<int>(state.range(0)));
    std::size_t visited = 0;
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(bytes.data(), bytes.size());
        // Passing the document node makes the walk start with its children, the root element among
        // them.
        visited = WalkPugi(doc);
    }
    state.counters["nodes"] = static_cast<double>(visited);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PugiParseAndWalk)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
