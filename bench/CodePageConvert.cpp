// Converting host text to the designer's UTF-16 and back through one
// converter of the layer kept for the whole text, as an import or export of
// a spooled file does, in lines of 132 host bytes and in blocks of 1 MB.
// Beside each its floor, the least work that gives the same bytes: one
// iconv descriptor kept for the same conversion of the same text (the plain
// form of it: iconv knows no column mode), one call per line or block, by
// the fastest of the names iconv gives the same conversion that convert
// alike; towards the mixed code page also a table of every character's
// host code made with iconv, where iconv searches its ranges for each
// character. Each round converts about 1 MB either way; "ratio" is the
// layer's time over the floor's (bench/PairedRuns.h). Before timing, the
// layer's bytes are checked against iconv's, shift controls included: the
// same bytes, or from the host in column mode iconv's characters laid out
// in the host text's columns.

#include "bench/CallgrindCollect.h"
#include "bench/IconvFloor.h"
#include "bench/PairedRuns.h"

#include "platform/clientaccess/CodePages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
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

// What column mode makes of host text that iconv converted to plain: the
// host text's shift controls stay in their columns as U+000E and U+000F,
// and each double-byte character, two columns wide, is followed by a blank.
// Empty when plain does not hold one character for each of host's.
std::string InColumns(const std::string& host, const std::string& plain)
{
    std::string columns;
    std::size_t next = 0;
    const auto take = [&] {
        if (next + 2 > plain.size())
            return false;
        columns.append(plain, next, 2);
        next += 2;
        return true;
    };
    bool shifted = false;
    for (std::size_t i = 0; i < host.size(); ++i) {
        if (host[i] == '\x0E' || host[i] == '\x0F') {
            shifted = host[i] == '\x0E';
            columns.append({host[i], '\0'});
            continue;
        }
        if (!take())
            return {};
        if (shifted) {
            ++i;
            columns.append({' ', '\0'});
        }
    }
    return next == plain.size() ? columns : std::string();
}

// A conversion of a floor: the bytes written into target, or -1.
using FloorConvert =
    std::function<std::ptrdiff_t(const void* input, std::size_t length, void* target, std::size_t capacity)>;

// Seconds one conversion of source takes through cd, the least of a few.
double FastestSeconds(const FloorConvert& convert, const std::string& source)
{
    std::string target(source.size() * 4 + 16, '\0');
    double least = 1e9;
    for (int i = 0; i < 5; ++i) {
        bool ok = true;
        least = std::min(
            least,
            Seconds([&] { return convert(source.data(), source.size(), target.data(), target.size()) > 0; }, &ok));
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
    // The fastest of the floors for this conversion that give iconv's bytes.
    std::vector<std::unique_ptr<KeptIconv>> descriptors;
    std::vector<FloorConvert> candidates;
    for (const std::string& to : Names(direction.iconvTo)) {
        for (const std::string& from : Names(direction.iconvFrom)) {
            auto& cd = descriptors.emplace_back(std::make_unique<KeptIconv>(to.c_str(), from.c_str()));
            if (cd->Ok())
                candidates.push_back(
                    [&cd = *cd](const void* input, std::size_t length, void* target, std::size_t capacity) {
                        return cd.Convert(input, length, target, capacity);
                    });
        }
    }
    if (direction.toHost && mixed) {
        auto table = std::make_shared<TableToMixedHost>(direction.iconvTo);
        if (table->Ok())
            candidates.push_back([table](const void* input, std::size_t length, void* target, std::size_t capacity) {
                return table->Convert(input, length, target, capacity);
            });
    }
    FloorConvert floor;
    double fastest = 0;
    for (const FloorConvert& candidate : candidates) {
        std::string bytes(floorSource.size() * 4 + 16, '\0');
        const std::ptrdiff_t written = candidate(floorSource.data(), floorSource.size(), bytes.data(), bytes.size());
        if (written < 0 || bytes.substr(0, static_cast<std::size_t>(written)) != expected)
            continue;
        const double seconds = FastestSeconds(candidate, floorSource);
        if (!floor || seconds < fastest) {
            floor = candidate;
            fastest = seconds;
        }
    }
    cwbNL_Converter converter = 0;
    if (!floor || expected.empty() || floorSource.empty() || source.empty()
        || cwbNL_CreateConverterEx(direction.from, direction.to, direction.options, &converter, 0) != kCwbOk) {
        state.SkipWithError("no converter");
        return;
    }
    const std::string layer = LayerConvert(converter, source);
    const bool columns = direction.options == kCwbNlColumnMode;
    // From the host in column mode the layer keeps the host's columns;
    // every other way its bytes are iconv's.
    const std::string wanted = columns && !direction.toHost ? InColumns(hostText, expected) : expected;
    if (wanted.empty() || layer != wanted) {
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
            return bench::CollectedIf("converter", [&] {
                bool ok = true;
                for (std::size_t i = 0; i < rounds; ++i) {
                    unsigned long converted = 0;
                    ok = cwbNL_Convert(converter, source.size(), target.size(), source.data(), target.data(),
                                       &converted, nullptr, 0)
                             == kCwbOk
                         && ok;
                    benchmark::DoNotOptimize(target.data());
                }
                return ok;
            });
        },
        [&] {
            return bench::CollectedIf("floor", [&] {
                bool ok = true;
                for (std::size_t i = 0; i < rounds; ++i) {
                    ok =
                        floor(floorSource.data(), floorSource.size(), floorTarget.data(), floorTarget.size()) > 0 && ok;
                    benchmark::DoNotOptimize(floorTarget.data());
                }
                return ok;
            });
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
