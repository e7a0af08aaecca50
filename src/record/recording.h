#pragma once

#include "demo/display.h"
#include "frame_writer.h"
#include "output_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A run of the demo being recorded into a file, frame by frame as the demo
// shows them, through the writer of the file's format.
struct Recording {
    const char *outputName; // as typed, for messages
    bool loop;              // the file plays over and over
    bool showProgress;      // a progress line on standard error
    bool progressShown;
    OutputFile output;
    std::unique_ptr<FrameWriter> writer;
    bool writerOpen;
    int width; // of every frame, from the first
    int height;
    std::vector<std::uint32_t> frame; // the screen as last captured, 0xRRGGBB
    std::size_t framesRecorded;
};

// The demo's screen as the recording wants it: off-screen on SDL's dummy
// driver (offScreenOutput), every frame captured into the writer with the
// frame's pause as its delay instead of a sleep. Call it before SDL starts.
ScreenOutput recordingOutput(Recording &recording);

// Closes the writer and gives the file its name. Ends the process like
// failRecording when that fails or no frame was shown.
void finishRecording(Recording &recording);

// Says on standard error that the recording cannot <what> its file, and why,
// and ends the process with exit status 1; the exit handler removes the
// unfinished file.
[[noreturn]] void failRecording(Recording &recording, const char *what, const std::string &why);
