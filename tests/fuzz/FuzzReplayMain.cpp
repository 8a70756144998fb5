// The main of a fuzz target built without libFuzzer: each argument (a file,
// or a folder whose files are taken in name order) is handed once to the
// target's LLVMFuzzerTestOneInput, as libFuzzer would replay it. A crash or
// a sanitizer report ends the program; otherwise it ends with 0.
// "-timeout=<seconds>", as libFuzzer spells it, fails an input that takes
// longer; other arguments that start with "-" are libFuzzer's and left alone.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// No bound: 0.
double g_inputSeconds = 0;

bool Replay(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so that a read past its end is
    // seen by the address sanitizer as it is under libFuzzer.
    auto* data = new std::uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), data);
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(data, bytes.size());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    delete[] data;
    std::printf("replayed %s (%zu bytes, %.3f s)\n", path.c_str(), bytes.size(), took.count());
    if (g_inputSeconds > 0 && took.count() > g_inputSeconds) {
        std::fprintf(stderr, "%s took %.3f s, over the bound of %g s\n", path.c_str(), took.count(), g_inputSeconds);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag(argv[i]);
        constexpr std::string_view kTimeout = "-timeout=";
        if (flag.starts_with(kTimeout)) {
            g_inputSeconds = std::atof(argv[i] + kTimeout.size());
            continue;
        }
        if (flag.starts_with("-"))
            continue;
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s <seed file or folder>...\n", argv[0]);
        return 2;
    }
    for (const auto& input : inputs)
        if (!Replay(input))
            return 1;
    return 0;
}
