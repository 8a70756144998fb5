#pragma once
// --help and --version, answered before a program makes its application
// object: neither needs a display, and neither may start the program.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#ifndef KWVD_VERSION
#define KWVD_VERSION "unknown"
#endif

namespace kwvd {

// The name the program was started by, without its folder.
inline std::string ProgramName(int argc, char** argv, const char* fallback)
{
    if (argc < 1 || argv[0] == nullptr || *argv[0] == '\0')
        return fallback;
    const char* slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

// text with each "%s" replaced by the program's name.
inline std::string WithProgramName(std::string text, const std::string& name)
{
    for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + name.size()))
        text.replace(at, 2, name);
    return text;
}

// The exit status when the first argument is --help (usage on standard
// output, "%s" in it standing for the program's name) or --version; nothing
// for any other command line.
inline std::optional<int> AnswerStandardOption(int argc, char** argv, const char* fallbackName, const char* usage)
{
    if (argc < 2)
        return std::nullopt;
    const std::string name = ProgramName(argc, argv, fallbackName);
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(WithProgramName(usage, name).c_str(), stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s (KWVD) %s\n", name.c_str(), KWVD_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace kwvd
