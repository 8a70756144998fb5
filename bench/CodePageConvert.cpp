// Converting host text to the designer's UTF-16 and back through one
// converter of the layer kept for the whole text, as an import or export of
// a spooled file does, in lines of 132 host bytes and in blocks of 1 MB.
// Beside each its floor: one iconv descriptor kept for the same conversion
// of the same text (the plain form of it: iconv knows no column mode), one
// call per line or block, by the fastest of the names iconv gives the same
// conversion that convert alike. Each round converts about 1 MB either way;
// "ratio" is the layer's time over iconv's (bench/PairedRuns.h). Before
// timing, the layer's bytes are checked against iconv's: the same bytes,
// or in column mode the same once the blanks and shift controls that keep
// a line's columns are left out of both.

#include "bench/IconvFloor.h"
#include "bench/PairedRuns.h"

#include "platform/clientaccess/CodePages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr std::size_t kLineLength = 132;
constexpr std::size_t kBlockLength = 1 << 20;

// Invoice text in EBCDIC letters and digits.
std::string SingleByteLine()
{
    const std::string pattern = "\xC9\xD5\xE5\xD6\xC9\xC3\xC5\x40\xF1\xF2\xF3\xF4\x40\x5B\xF5\x4B\xF6\xF7";
    std::string line;
    while (line.size() < kLineLength)
        line += pattern;
    line.resize(kLineLength);
    return line;
}

// Single-byte text with a run of double-byte characters in every 22 bytes.
std::string MixedLine()
{
    const std::string pattern =
        "\xC1\xC2\xC3\xC4\x40\x0E\x42\xC1\x42\xC2\x40\x40\x41\x41\x0F\x40\xF1\xF2\xF3\xF4\x40\x40";
    std::string line;
    while (line.size() + pattern.size() <= kLineLength)
        line += pattern;
    return line;
}

// Lines side by side up to about 1 MB.
std::string Block(const std::string& line)
{
    std::string block;
    while (block.size() + line.size() <= kBlockLength)
        block += line;
    return block;
}

// The host text through the layer, as its PC side reads.
std::string ToUtf16(unsigned long from, unsigned long options, const std::string& text)
{
    cwbNL_Converter converter = 0;
    cwbNL_CreateConverterEx(from, 1202, options, &converter, 0);
    std::string target(text.size() * 4, '\0');
    unsigned long converted = 0;
    cwbNL_Convert(converter, text.size(), target.size(), text.data(), target.data(), &converted, nullptr, 0);
    cwbNL_DeleteConverter(converter, 0);
    target.resize(converted);
    return target;
}

// The layer's text as one string.
std::string LayerConvert(cwbNL_Converter converter, const std::string& source)
{
    std::string target(source.size() * 4 + 16, '\0');
    unsigned long converted = 0;
    if (cwbNL_Convert(converter, source.size(), target.size(), source.data(), target.data(), &converted, nullptr, 0)
        != kCwbOk)
        return {};
    target.resize(converted);
    return target;
}

// Text without its blanks and shift controls (UTF-16 when wide, else
// EBCDIC): what column mode adds to keep a line's columns.
std::string WithoutBlanks(const std::string& text, bool wide)
{
    const auto padding = [](char c) { return c == '\x0E' || c == '\x0F'; };
    std::string kept;
    if (!wide) {
        for (char c : text)
            if (c != '\x40' && !padding(c))
                kept += c;
        return kept;
    }
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        if (text[i + 1] != '\0' || (text[i] != ' ' && !padding(text[i])))
            kept.append(text, i, 2);
    return kept;
}

// Seconds one conversion of source takes through cd, the least of a few.
double FastestSeconds(KeptIconv& cd, const std::string& source)
{
    std::string target(source.size() * 4 + 16, '\0');
    double least = 1e9;
    for (int i = 0; i < 5; ++i) {
        bool ok = true;
        least = std::min(
            least,
            Seconds([&] { return cd.Convert(source.data(), source.size(), target.data(), target.size()) > 0; }, &ok));
    }
    return least;
}

struct Direction
{
    const char* name;
    unsigned long from;
    unsigned long to;
    unsigned long options;
    const char* iconvFrom;
    const char* iconvTo;
    bool toHost;
};

const Direction kDirections[] = {
    {"285 to UTF-16", 285, 1202, kCwbNlPlain, "IBM285", "UTF-16LE", false},
    {"930 to UTF-16 in columns", 930, 1202, kCwbNlColumnMode, "IBM930", "UTF-16LE", false},
    {"UTF-16 to 285", 1202, 285, kCwbNlPlain, "UTF-16LE", "IBM285", true},
    {"UTF-16 in columns to 930", 1202, 930, kCwbNlColumnMode, "UTF-16LE", "IBM930", true},
};

// The other names iconv has for a side of the conversion.
std::vector<std::string> Names(const char* name)
{
    if (std::string(name) == "UTF-16LE")
        return {"UTF-16LE", "UCS-2LE", "UNICODELITTLE"};
    const std::string number = std::string(name).substr(3);
    return {name, "CP" + number, "IBM-" + number};
}

// Converts text in pieces of piece bytes, as many rounds as make about 1 MB,
// through the layer and through iconv; range(0) the direction, range(1) 0 for
// lines and 1 for blocks.
void BM_ConvertAgainstIconv(benchmark::State& state)
{
    const Direction& direction = kDirections[state.range(0)];
    const bool blocks = state.range(1) != 0;
    state.SetLabel(std::string(direction.name) + (blocks ? ", 1 MB blocks" : ", 132-byte lines"));
    const bool mixed = direction.from == 930 || direction.to == 930;
    const std::string hostLine = mixed ? MixedLine() : SingleByteLine();
    const std::string hostText = blocks ? Block(hostLine) : hostLine;
    // The PC side: the layer's form for the layer, iconv's own for iconv.
    const std::string source = direction.toHost ? ToUtf16(mixed ? 930 : 285, direction.options, hostText) : hostText;
    const std::string floorSource =
        direction.toHost ? KeptIconv("UTF-16LE", direction.iconvTo).Convert(hostText) : hostText;
    const std::string expected = KeptIconv(direction.iconvTo, direction.iconvFrom).Convert(floorSource);
    // The fastest of iconv's names for this conversion that give its bytes.
    std::unique_ptr<KeptIconv> floorCd;
    double fastest = 0;
    for (const std::string& to : Names(direction.iconvTo)) {
        for (const std::string& from : Names(direction.iconvFrom)) {
            auto cd = std::make_unique<KeptIconv>(to.c_str(), from.c_str());
            if (!cd->Ok() || cd->Convert(floorSource) != expected)
                continue;
            const double seconds = FastestSeconds(*cd, floorSource);
            if (!floorCd || seconds < fastest) {
                floorCd = std::move(cd);
                fastest = seconds;
            }
        }
    }
    cwbNL_Converter converter = 0;
    if (!floorCd || expected.empty() || floorSource.empty() || source.empty()
        || cwbNL_CreateConverterEx(direction.from, direction.to, direction.options, &converter, 0) != kCwbOk) {
        state.SkipWithError("no converter");
        return;
    }
    KeptIconv& floor = *floorCd;
    const std::string layer = LayerConvert(converter, source);
    const bool columns = direction.options == kCwbNlColumnMode;
    const bool wide = !direction.toHost;
    if (columns ? WithoutBlanks(layer, wide) != WithoutBlanks(expected, wide) : layer != expected) {
        state.SkipWithError("the layer's bytes differ from iconv's");
        cwbNL_DeleteConverter(converter, 0);
        return;
    }
    const std::size_t rounds = blocks ? 1 : kBlockLength / hostLine.size();
    std::string target(source.size() * 4 + 16, '\0');
    std::string floorTarget(floorSource.size() * 4 + 16, '\0');
    RunPaired(
        state,
        [&] {
            bool ok = true;
            for (std::size_t i = 0; i < rounds; ++i) {
                unsigned long converted = 0;
                ok = cwbNL_Convert(converter, source.size(), target.size(), source.data(), target.data(), &converted,
                                   nullptr, 0)
                         == kCwbOk
                     && ok;
                benchmark::DoNotOptimize(target.data());
            }
            return ok;
        },
        [&] {
            bool ok = true;
            for (std::size_t i = 0; i < rounds; ++i) {
                ok = floor.Convert(floorSource.data(), floorSource.size(), floorTarget.data(), floorTarget.size()) > 0
                     && ok;
                benchmark::DoNotOptimize(floorTarget.data());
            }
            return ok;
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rounds * source.size()));
    cwbNL_DeleteConverter(converter, 0);
}

BENCHMARK(BM_ConvertAgainstIconv)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
