#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Where a writer puts its file: the open temporary file (empty, at its
// start), the path it was created under, the size of every frame and
// whether the file should play over and over.
struct FrameTarget {
    std::FILE *file;
    const char *path;
    int width;
    int height;
    bool loop;
};

// One output format's encoder, as the recording drives it: opened once,
// handed every captured frame (width x height pixels, 0xRRGGBB, row by row)
// with the time it stays on screen, then closed. Every call returns false on
// failure; failedWriting and describeFailure then tell the file's own
// failure (a full disk) from the encoder's, and why. Each writer finds for
// itself what changed since the frame before, if its format stores that.
// Destroying a writer frees what it holds, whatever happened before.
class FrameWriter {
  public:
    FrameWriter() = default;
    FrameWriter(const FrameWriter &) = delete;
    FrameWriter &operator=(const FrameWriter &) = delete;
    virtual ~FrameWriter() = default;
    virtual bool open(const FrameTarget &target) = 0;
    virtual bool addFrame(const std::uint32_t *pixels, int delayMs) = 0;
    virtual bool close() = 0;
    virtual bool failedWriting() const = 0;
    virtual std::string describeFailure() const = 0;
};
