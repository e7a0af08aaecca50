/*
 * Turns each flip of the demo's screen into one frame of the output file. The callback that
 * recordingOutput hands out reads the pixels and passes them to the writer, which opens at the
 * first frame; finishRecording, called once the demo has returned, closes the writer and commits
 * the file. Both work on the same Recording, which must outlive the callback. Failures end in
 * failRecording, which exits the process.
 */
#include "recording.h"

#include "off_screen/off_screen.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int failedStatus = 1;

// The progress line is redrawn in place and has no newline, so one is needed before an error
// message can start on its own line.
void endProgressLine(Recording &recording) {
    if (recording.progressShown) {
        std::fputc('\n', stderr);
        recording.progressShown = false;
    }
}

[[noreturn]] void failWriter(Recording &recording) {
    const FrameWriter &writer = *recording.writer;
    failRecording(recording, writer.failedWriting() ? "write" : "encode", writer.describeFailure());
}

void showProgress(Recording &recording) {
    if (recording.showProgress) {
        std::fprintf(stderr, "\rorvanthe-record: recording frame %zu", recording.framesRecorded);
        // Where standard error is buffered (Windows), the line shows now.
        std::fflush(stderr);
        recording.progressShown = true;
    }
}

// The screen's pixels as 0xRRGGBB, row by row.
bool captureScreen(SDL_Surface *screen, std::vector<std::uint32_t> &pixels) {
    if (!lockScreenPixels(screen)) {
        return false;
    }
    const SDL_PixelFormat &format = *screen->format;
    const auto width = static_cast<std::size_t>(screen->w);
    pixels.resize(width * static_cast<std::size_t>(screen->h));
    for (int y = 0; y < screen->h; ++y) {
        const Uint32 *row = screenRow(screen, y);
        // Rows are packed without the surface's padding: at a width of 320, row 2 starts at index
        // 640.
        std::uint32_t *out = pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            out[x] = pixelRgb(format, row[x]);
        }
    }
    unlockScreenPixels(screen);
    return true;
}

void recordFrame(Recording &recording, SDL_Surface *screen) {
    FrameWriter &writer = *recording.writer;
    // The size is known only once a screen arrives, so the writer opens here. It is kept because
    // later frames must match the size the writer was opened with.
    if (!recording.writerOpen) {
        const FrameTarget target = {.file = recording.output.file,
                                    .path = recording.output.temporaryPath.c_str(),
                                    .width = screen->w,
                                    .height = screen->h,
                                    .loop = recording.loop};
        if (!writer.open(target)) {
            failWriter(recording);
        }
        recording.writerOpen = true;
        recording.width = screen->w;
        recording.height = screen->h;
    }
    if (screen->w != recording.width || screen->h != recording.height) {
        failRecording(recording, "record", "the screen changed its size");
    }
    if (!captureScreen(screen, recording.frame)) {
        failRecording(recording, "record", "the screen's pixels cannot be read at 32 bits");
    }
    if (!writer.addFrame(recording.frame.data(), static_cast<int>(frameDelayMs))) {
        failWriter(recording);
    }
    ++recording.framesRecorded;
    showProgress(recording);
}

// The pixels are read before the flip, while the surface is sure to hold the frame just drawn.
void captureThenFlip(SDL_Surface *screen, void *context) {
    recordFrame(*static_cast<Recording *>(context), screen);
    SDL_Flip(screen);
}

} // namespace

ScreenOutput recordingOutput(Recording &recording) {
    return offScreenOutput(captureThenFlip, &recording);
}

void finishRecording(Recording &recording) {
    if (!recording.writerOpen) {
        failRecording(recording, "record", "the demo showed no frame");
    }
    // Closing comes before the commit, as a writer may produce its last bytes only then and leave
    // them in the file's buffer for the commit to flush.
    if (!recording.writer->close()) {
        failWriter(recording);
    }
    recording.writer.reset();
    if (!commitOutputFile(recording.output)) {
        failRecording(recording, "write", recording.output.failure);
    }
    if (recording.showProgress) {
        std::fprintf(stderr, "\rorvanthe-record: recorded %zu frames into %s\n",
                     recording.framesRecorded, recording.outputName);
    }
}

// Leaving through std::exit runs the handler that main registers, which removes the uncommitted
// file.
void failRecording(Recording &recording, const char *what, const std::string &why) {
    endProgressLine(recording);
    std::fprintf(stderr, "orvanthe-record: cannot %s %s: %s\n", what, recording.outputName,
                 why.c_str());
    std::exit(failedStatus);
}
