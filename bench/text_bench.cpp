// Text conversion sits under every file read and every string that crosses to the database.
#include <benchmark/benchmark.h>

#include <string>

#include "base/text.h"

static void BM_Utf8ToWide(benchmark::State& state) {
    std::string text;
    // The chunk mixes ASCII with multi-byte UTF-8 and is repeated until the text reaches at least
    // the argument's length, so it can exceed it by up to one chunk; throughput uses the real
    // text.size().
    while (text.size() < static_cast<std::size_t>(state.range(0))) {
        text += "dpi_group0_value=800 \xE9\x85\x8D\xE7\xBD\xAE ";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DUI::Utf8ToWide(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToWide)->Arg(64)->Arg(64 << 10);

static void BM_WideToUtf16Bytes(benchmark::State& state) {
    const std::wstring text(static_cast<std::size_t>(state.range(0)), L'\u914D');
    for (auto _ : state) {
        benchmark::DoNotOptimize(DUI::WideToUtf16Bytes(text, DUI::ByteOrder::Little));
    }
    // Counts two bytes per wide character, which is the UTF-16 size of a basic-plane character
    // like the one repeated here.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_WideToUtf16Bytes)->Arg(64)->Arg(64 << 10);
