/*
 * Decodes a whole GIF into plain pixel data that tests can compare. decodeGif lets giflib load the
 * file, then takes the signature from a second, separate read and turns each saved image into a
 * DecodedFrame until one fails. Failures travel as text: an empty string means success, and the
 * first reason found ends up in DecodedGif::error. paintFrame then lays decoded frames over a
 * canvas the caller keeps between calls, so frames have to be painted in file order.
 */
#include "gif_reading.h"

#include <cstdio>
#include <cstring>
#include <gif_lib.h>

namespace {

// The loop extension is an application block named NETSCAPE2.0, followed by
// a sub-block of 1 and the count, low byte first.
int loopCountOf(const SavedImage &image) {
    for (int k = 0; k < image.ExtensionBlockCount; ++k) {
        const ExtensionBlock &block = image.ExtensionBlocks[k];
        if (block.Function != APPLICATION_EXT_FUNC_CODE || block.ByteCount != 11 ||
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) != 0) {
            continue;
        }
        // The count sits in the block after the name, so a name that comes last has none to read.
        if (k + 1 == image.ExtensionBlockCount) {
            return malformedLoopExtension;
        }
        const ExtensionBlock &count = image.ExtensionBlocks[k + 1];
        if (count.Function != CONTINUE_EXT_FUNC_CODE || count.ByteCount != 3 ||
            count.Bytes[0] != 1) {
            return malformedLoopExtension;
        }
        // Bytes 1, 44, 1 give 44 + 1 * 256 = 300.
        return count.Bytes[1] | count.Bytes[2] << 8;
    }
    return noLoopExtension;
}

// The six bytes the file starts with, which giflib reads but does not report.
std::string readSignature(const std::string &path) {
    char signature[6] = {};
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return "";
    }
    const std::size_t got = std::fread(signature, 1, sizeof signature, file);
    std::fclose(file);
    // The length is passed because the array has no terminating zero; a shorter file gives a
    // shorter string.
    return std::string(signature, got);
}

std::string decodeFrame(GifFileType *gif, int index, DecodedFrame &frame) {
    const SavedImage &image = gif->SavedImages[index];
    const GifImageDesc &desc = image.ImageDesc;
    frame = DecodedFrame{
        desc.Left, desc.Top, desc.Width, desc.Height, {}, {}, desc.ColorMap != nullptr, -1, -1, -1};
    GraphicsControlBlock control{};
    // Without a control block this call fails and the three fields keep their -1.
    if (DGifSavedExtensionToGCB(gif, index, &control) == GIF_OK) {
        frame.delayCs = control.DelayTime;
        frame.disposal = control.DisposalMode;
        frame.transparentIndex = control.TransparentColor;
    }
    // paintFrame indexes the canvas unchecked and relies on this test.
    if (desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0 ||
        desc.Left + desc.Width > gif->SWidth || desc.Top + desc.Height > gif->SHeight) {
        return "frame " + std::to_string(index) + " lies outside the canvas";
    }
    // A frame's own palette takes precedence over the file's shared one.
    const ColorMapObject *palette = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (palette == nullptr) {
        return "frame " + std::to_string(index) + " has no palette";
    }
    const std::size_t count =
        static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height);
    for (std::size_t k = 0; k < count; ++k) {
        const int entry = image.RasterBits[k];
        if (entry >= palette->ColorCount) {
            return "frame " + std::to_string(index) + " indexes past its palette";
        }
        const GifColorType &color = palette->Colors[entry];
        frame.pixels.push_back(static_cast<std::uint32_t>(color.Red) << 16 |
                               static_cast<std::uint32_t>(color.Green) << 8 | color.Blue);
        // Entries are 0 to 255, so an index of -1 marks no pixel transparent.
        frame.transparent.push_back(entry == frame.transparentIndex);
    }
    return "";
}

} // namespace

DecodedGif decodeGif(const std::string &path) {
    DecodedGif decoded;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        decoded.error = GifErrorString(error);
        return decoded;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        // The reason is read before closing, which frees gif.
        decoded.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return decoded;
    }
    decoded.signature = readSignature(path);
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    for (int index = 0; index < gif->ImageCount && decoded.error.empty(); ++index) {
        // A malformed extension also ends the search, since its value differs from
        // noLoopExtension.
        if (decoded.loopCount == noLoopExtension) {
            decoded.loopCount = loopCountOf(gif->SavedImages[index]);
        }
        decoded.frames.emplace_back();
        // A frame that fails stays last in the list, filled as far as decoding got.
        decoded.error = decodeFrame(gif, index, decoded.frames.back());
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

void paintFrame(const DecodedFrame &frame, int canvasWidth, std::vector<std::uint32_t> &canvas) {
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const auto k = static_cast<std::size_t>(y * frame.width + x);
            if (!frame.transparent[k]) {
                // On a canvas 10 wide, a frame at left 2, top 3 puts its pixel x 1, y 1 at (3 + 1)
                // * 10 + 2 + 1 = 43.
                canvas[static_cast<std::size_t>((frame.top + y) * canvasWidth + frame.left + x)] =
                    frame.pixels[k];
            }
        }
    }
}
