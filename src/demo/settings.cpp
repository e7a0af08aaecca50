#include "settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The build puts the default font beside the program under this name.
constexpr const char *defaultFontPath = ORVANTHE_FONT_NAME;
constexpr Sint32 defaultPointSize = 35;
constexpr const char *defaultText = "Orvanthe";

// Named in the usage message when the process was started with no words at all.
constexpr const char *standInProgramName = "orvanthe";

// Reads a word the way the "%d" conversion does: leading white space, an
// optional sign, then decimal digits up to the first non-digit, the rest
// ignored. strtol follows that grammar and, unlike sscanf, reports a number
// out of range instead of leaving it undefined; such a number is refused.
bool scanPointSize(const char *word, Sint32 &pointSize) {
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(word, &end, 10);
    if (end == word || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    pointSize = static_cast<Sint32>(value);
    return true;
}

} // namespace

ParsedCommandLine parseCommandLine(int argc, char **argv) {
    if (argc == 1) {
        return {CommandLineVerdict::accepted, {defaultFontPath, defaultPointSize, defaultText}};
    }
    if (argc != 4) {
        return {CommandLineVerdict::wrongWordCount, {}};
    }
    ParsedCommandLine parsed{CommandLineVerdict::accepted, {argv[1], 0, argv[3]}};
    if (!scanPointSize(argv[2], parsed.settings.pointSize)) {
        parsed = {CommandLineVerdict::sizeNotANumber, {}};
    }
    return parsed;
}

DemoSettings readSettings(int argc, char **argv) {
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    switch (parsed.verdict) {
    case CommandLineVerdict::accepted:
        return parsed.settings;
    case CommandLineVerdict::wrongWordCount:
        std::printf("The correct syntax is: %s font dimension string\n",
                    argc > 0 ? argv[0] : standInProgramName);
        break;
    case CommandLineVerdict::sizeNotANumber:
        std::printf("The second argument must be an int\n");
        break;
    }
    std::exit(-1);
}
