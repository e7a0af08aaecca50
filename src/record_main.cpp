// orvanthe-record: plays the demo off-screen and writes every frame it shows
// into an animated GIF. The demo runs unchanged; this program is linked with
// SDL_SetVideoMode, SDL_Flip and SDL_Delay wrapped, so that the screen is a
// 32-bit one on SDL's dummy driver, every flip is captured and every pause
// becomes the delay of the frame just flipped.
#include "demo.h"
#include "gif_writer.h"
#include "record_output.h"
#include "startup.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *usageLine = "Usage: orvanthe-record [--loop] OUTPUT.gif [FONT SIZE TEXT]\n";
constexpr int usageStatus = 2;
constexpr int failedStatus = 1;
constexpr int startUpFailedStatus = 20; // as the demo's own entry reports it
constexpr int recordedDepth = 32;
constexpr Uint32 msPerCentisecond = 10;

struct RecordCommand {
    bool loop;
    const char *output; // as typed
    std::vector<char *> demoArgv;
};

// Everything the run records into. The frame flipped last waits in pending
// until the pauses after it are known, since a GIF frame carries its delay
// ahead of its pixels.
struct Recording {
    const char *outputName; // as typed, for messages
    bool loop;
    bool showProgress;
    bool progressShown;
    OutputFile output;
    GifWriter gif;
    bool gifOpen;
    std::vector<std::uint32_t> pending;
    bool hasPending;
    Uint32 pendingDelayMs;
    std::size_t framesFlipped;
};

// The one recording of this process, set once by main. The wrapped SDL calls,
// the exit handler and the signal handlers have no other way to reach it.
Recording *activeRecording = nullptr;

bool readRecordCommand(int argc, char **argv, RecordCommand &command) {
    int next = 1;
    command.loop = next < argc && std::strcmp(argv[next], "--loop") == 0;
    if (command.loop) {
        ++next;
    }
    const int remaining = argc - next;
    if (remaining != 1 && remaining != 4) {
        return false;
    }
    // Another option, or an empty path, is a mistake rather than a file name.
    command.output = argv[next];
    if (command.output[0] == '\0' || command.output[0] == '-') {
        return false;
    }
    command.demoArgv.assign(1, argv[0]);
    command.demoArgv.insert(command.demoArgv.end(), argv + next + 1, argv + argc);
    command.demoArgv.push_back(nullptr);
    return true;
}

void endProgressLine(Recording &recording) {
    if (recording.progressShown) {
        std::fputc('\n', stderr);
        recording.progressShown = false;
    }
}

[[noreturn]] void failRecording(Recording &recording, const char *what, const std::string &why) {
    endProgressLine(recording);
    std::fprintf(stderr, "orvanthe-record: cannot %s %s: %s\n", what, recording.outputName,
                 why.c_str());
    std::exit(failedStatus);
}

[[noreturn]] void failGif(Recording &recording) {
    failRecording(recording, recording.gif.writeErrno != 0 ? "write" : "encode",
                  describeGifFailure(recording.gif));
}

void showProgress(Recording &recording) {
    if (recording.showProgress) {
        std::fprintf(stderr, "\rorvanthe-record: recording frame %zu", recording.framesFlipped);
        recording.progressShown = true;
    }
}

void removeUnfinishedOutput() {
    if (activeRecording != nullptr) {
        discardOutputFile(activeRecording->output);
    }
}

void removeUnfinishedOutputAndDie(int signalNumber) {
    removeUnfinishedOutput();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void handleSignals() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signalNumber, removeUnfinishedOutputAndDie);
    }
    // A file size limit then shows as a failed write instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

// The screen's pixels as 0xRRGGBB.
bool captureScreen(SDL_Surface *screen, std::vector<std::uint32_t> &pixels) {
    const SDL_PixelFormat &format = *screen->format;
    if (format.BytesPerPixel != 4 || (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0)) {
        return false;
    }
    const auto width = static_cast<std::size_t>(screen->w);
    pixels.resize(width * static_cast<std::size_t>(screen->h));
    const auto *rows = static_cast<const Uint8 *>(screen->pixels);
    for (int y = 0; y < screen->h; ++y) {
        const auto *row = static_cast<const Uint32 *>(
            static_cast<const void *>(rows + static_cast<std::size_t>(y) * screen->pitch));
        std::uint32_t *out = pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            const Uint32 p = row[x];
            const Uint32 red = ((p & format.Rmask) >> format.Rshift) << format.Rloss;
            const Uint32 green = ((p & format.Gmask) >> format.Gshift) << format.Gloss;
            const Uint32 blue = ((p & format.Bmask) >> format.Bshift) << format.Bloss;
            out[x] = red << 16 | green << 8 | blue;
        }
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    return true;
}

void writePendingFrame(Recording &recording) {
    if (!recording.hasPending) {
        return;
    }
    const Uint32 delayCs = (recording.pendingDelayMs + msPerCentisecond / 2) / msPerCentisecond;
    if (!writeGifFrame(recording.gif, recording.pending.data(), static_cast<int>(delayCs))) {
        failGif(recording);
    }
    recording.hasPending = false;
}

void recordFlip(Recording &recording, SDL_Surface *screen) {
    if (!recording.gifOpen) {
        if (!openGifWriter(recording.gif, recording.output.file, screen->w, screen->h,
                           recording.loop)) {
            failGif(recording);
        }
        recording.gifOpen = true;
    }
    if (screen->w != recording.gif.width || screen->h != recording.gif.height) {
        failRecording(recording, "record", "the screen changed its size");
    }
    writePendingFrame(recording);
    if (!captureScreen(screen, recording.pending)) {
        failRecording(recording, "record", "the screen's pixels cannot be read at 32 bits");
    }
    recording.hasPending = true;
    recording.pendingDelayMs = 0;
    ++recording.framesFlipped;
    showProgress(recording);
}

void finishRecording(Recording &recording) {
    if (!recording.gifOpen) {
        failRecording(recording, "record", "the demo showed no frame");
    }
    writePendingFrame(recording);
    if (!closeGifWriter(recording.gif)) {
        failGif(recording);
    }
    if (!commitOutputFile(recording.output)) {
        failRecording(recording, "write", recording.output.failure);
    }
    if (recording.showProgress) {
        std::fprintf(stderr, "\rorvanthe-record: recorded %zu frames into %s\n",
                     recording.framesFlipped, recording.outputName);
    }
}

} // namespace

extern "C" {

SDL_Surface *__real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
int __real_SDL_Flip(SDL_Surface *screen);

// The demo asks for the display's own depth, which the dummy driver may make
// palettised; the recording wants every colour as drawn. Some dummy drivers
// also draw the mouse cursor into the screen, which no window shows.
SDL_Surface *__wrap_SDL_SetVideoMode(int width, int height, int, Uint32 flags) {
    SDL_Surface *screen = __real_SDL_SetVideoMode(width, height, recordedDepth, flags);
    if (screen != nullptr) {
        SDL_ShowCursor(SDL_DISABLE);
    }
    return screen;
}

int __wrap_SDL_Flip(SDL_Surface *screen) {
    recordFlip(*activeRecording, screen);
    return __real_SDL_Flip(screen);
}

void __wrap_SDL_Delay(Uint32 ms) {
    activeRecording->pendingDelayMs += ms;
}
}

int main(int argc, char **argv) {
    RecordCommand command{};
    if (!readRecordCommand(argc, argv, command)) {
        std::fputs(usageLine, stderr);
        return usageStatus;
    }

    // Static, so that it outlives main for the exit handler that reads it.
    static Recording recording{};
    recording.outputName = command.output;
    recording.loop = command.loop;
    recording.showProgress = isatty(STDERR_FILENO) == 1;
    activeRecording = &recording;

    // Resolved before the program's own directory becomes the current one.
    std::string outputPath;
    if (!resolveOutputPath(command.output, outputPath)) {
        failRecording(recording, "write", std::strerror(errno));
    }
    if (!createOutputFile(recording.output, outputPath)) {
        failRecording(recording, "write", recording.output.failure);
    }
    // Every way out from here, the demo's own exit(-1) included, removes the
    // file unless it was completed.
    std::atexit(removeUnfinishedOutput);
    handleSignals();

    if (!enterProgramDirectory()) {
        std::fprintf(stderr, "orvanthe-record: cannot enter the program's directory: %s\n",
                     std::strerror(errno));
        return startUpFailedStatus;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const int demoStatus =
        runDemo(static_cast<int>(command.demoArgv.size() - 1), command.demoArgv.data());
    if (demoStatus != 0) {
        return demoStatus;
    }
    finishRecording(recording);
    return 0;
}
