#pragma once

#include "frame_writer.h"

#include <memory>
#include <string>

// A kind of file the recorder writes, known by its name's extension.
struct OutputFormat {
    const char *extension; // with its dot, in lower case
    bool loops;            // --loop means something for it
    std::unique_ptr<FrameWriter> (*makeWriter)();
};

// The format that path's extension names, in any case, among those this
// build writes; nullptr for none.
const OutputFormat *formatForPath(const char *path);

// The extensions of the formats this build writes, each with its dot, in
// the order the format table lists them, separated by spaces.
std::string writtenExtensions();
