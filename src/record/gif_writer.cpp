#include "gif_writer.h"

#include "off_screen/changed_rect.h"
#include "palette_reduction.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <gif_lib.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int colorResolutionBits = 8;
constexpr int backgroundIndex = 0;
constexpr std::size_t paletteSize = 256;
// The file's palette follows the six-byte signature and the seven-byte
// screen descriptor.
constexpr long globalPaletteOffset = 13;
constexpr int msPerCentisecond = 10;

struct GifWriter final : FrameWriter {
    ~GifWriter() override;
    bool open(const FrameTarget &target) override;
    bool addFrame(const std::uint32_t *pixels, int delayMs) override;
    bool close() override;
    bool failedWriting() const override;
    std::string describeFailure() const override;

    GifFileType *gif = nullptr;
    std::FILE *file = nullptr;
    long headerStart = 0; // where in the file the GIF begins
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> shown;   // what a viewer shows after the frames so far
    std::vector<std::uint32_t> palette; // the file's palette so far, in index order
    std::unordered_map<std::uint32_t, std::uint8_t> paletteIndex;
    std::size_t frameCount = 0;
    int writeErrno = 0; // from the first write that failed, 0 while none has
    int gifError = 0;   // giflib's code for the first failure, 0 while none
};

// A frame's rectangle as palette indices, row by row. An empty colour list
// means the indices point into the file's palette.
struct IndexedRect {
    std::vector<std::uint32_t> colors;
    std::vector<GifPixelType> indices;
};

bool failWith(GifWriter &writer, int gifError) {
    if (writer.gifError == 0) {
        writer.gifError = gifError;
    }
    return false;
}

bool gifFailed(GifWriter &writer) {
    return failWith(writer, writer.gif->Error);
}

bool fileFailed(GifWriter &writer) {
    if (writer.writeErrno == 0) {
        writer.writeErrno = errno != 0 ? errno : EIO;
    }
    return failWith(writer, E_GIF_ERR_WRITE_FAILED);
}

int writeToFile(GifFileType *gif, const GifByteType *bytes, int length) {
    auto &writer = *static_cast<GifWriter *>(gif->UserData);
    const std::size_t wanted = static_cast<std::size_t>(length);
    errno = 0;
    const std::size_t written = std::fwrite(bytes, 1, wanted, writer.file);
    if (written != wanted) {
        fileFailed(writer);
    }
    return static_cast<int>(written);
}

GifColorType toGifColor(std::uint32_t pixel) {
    return {static_cast<GifByteType>(pixel >> 16), static_cast<GifByteType>(pixel >> 8),
            static_cast<GifByteType>(pixel)};
}

// A GIF palette holds a power of two colours, at least two.
ColorMapObject *makePalette(const std::vector<std::uint32_t> &colors, int size) {
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    std::transform(colors.begin(), colors.end(), entries.begin(), toGifColor);
    return GifMakeMapObject(size, entries.data());
}

int paletteSizeFor(std::size_t colorCount) {
    return 1 << GifBitSize(static_cast<int>(colorCount));
}

// Browsers read a loop count from this application extension; without it an
// animation plays once.
bool putLoopForever(GifWriter &writer) {
    static const char identifier[] = "NETSCAPE2.0";
    static const GifByteType loopCountForever[] = {1, 0, 0};
    const int identifierLength = static_cast<int>(sizeof identifier - 1);
    if (EGifPutExtensionLeader(writer.gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(writer.gif, identifierLength, identifier) == GIF_ERROR ||
        EGifPutExtensionBlock(writer.gif, sizeof loopCountForever, loopCountForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(writer.gif) == GIF_ERROR) {
        return gifFailed(writer);
    }
    return true;
}

// The rectangle of the frame to store: what differs from what is shown. The
// first frame has nothing to build on and covers the canvas; a frame that
// changes nothing still needs an image, of one unchanged pixel.
PixelRect rectToStore(const GifWriter &writer, const std::uint32_t *pixels) {
    if (writer.frameCount == 0) {
        return {0, 0, writer.width, writer.height};
    }
    const PixelRect changed = changedRect(pixels, static_cast<std::size_t>(writer.width),
                                          writer.shown.data(), writer.width, writer.height);
    return changed.width > 0 ? changed : PixelRect{0, 0, 1, 1};
}

// Calls visit(pixel) for each pixel of the rectangle, row by row, until it
// returns false.
template <typename Visit>
bool forEachPixel(const GifWriter &writer, const std::uint32_t *pixels, PixelRect rect,
                  Visit visit) {
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        const std::uint32_t *row =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(writer.width);
        for (int x = rect.left; x < rect.left + rect.width; ++x) {
            if (!visit(row[x])) {
                return false;
            }
        }
    }
    return true;
}

// Indexes the rectangle into palette, adding the colours it lacks; false
// when they do not fit. indexOf finds each colour's index in the palette.
bool indexInto(std::vector<std::uint32_t> &palette,
               std::unordered_map<std::uint32_t, std::uint8_t> &indexOf, const GifWriter &writer,
               const std::uint32_t *pixels, PixelRect rect, std::vector<GifPixelType> &indices) {
    indices.clear();
    return forEachPixel(writer, pixels, rect, [&](std::uint32_t pixel) {
        const auto found = indexOf.find(pixel);
        if (found != indexOf.end()) {
            indices.push_back(found->second);
            return true;
        }
        if (palette.size() == paletteSize) {
            return false;
        }
        const auto index = static_cast<std::uint8_t>(palette.size());
        palette.push_back(pixel);
        indexOf.emplace(pixel, index);
        indices.push_back(index);
        return true;
    });
}

// More colours than a palette holds: every pixel drawn, in the palette
// colour nearest to it.
void reduce(const GifWriter &writer, const std::uint32_t *pixels, PixelRect rect,
            IndexedRect &out) {
    std::vector<std::uint32_t> rectPixels;
    rectPixels.reserve(static_cast<std::size_t>(rect.width) *
                       static_cast<std::size_t>(rect.height));
    forEachPixel(writer, pixels, rect, [&](std::uint32_t pixel) {
        rectPixels.push_back(pixel);
        return true;
    });
    reduceToPalette(rectPixels, paletteSize, out.colors, out.indices);
}

// Into the file's palette while its colours fit there, else into one of the
// frame's own, and the file's palette keeps its room for later frames.
void indexFrame(GifWriter &writer, const std::uint32_t *pixels, PixelRect rect, IndexedRect &out) {
    out = IndexedRect{};
    const std::size_t knownColors = writer.palette.size();
    if (indexInto(writer.palette, writer.paletteIndex, writer, pixels, rect, out.indices)) {
        return;
    }
    for (std::size_t k = knownColors; k < writer.palette.size(); ++k) {
        writer.paletteIndex.erase(writer.palette[k]);
    }
    writer.palette.resize(knownColors);
    std::unordered_map<std::uint32_t, std::uint8_t> ownIndex;
    if (!indexInto(out.colors, ownIndex, writer, pixels, rect, out.indices)) {
        reduce(writer, pixels, rect, out);
    }
}

bool putFrameControl(GifWriter &writer, int delayCs) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(writer.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
        GIF_ERROR) {
        return gifFailed(writer);
    }
    return true;
}

bool putImage(GifWriter &writer, PixelRect rect, IndexedRect &image) {
    ColorMapObject *ownPalette = nullptr;
    if (!image.colors.empty()) {
        ownPalette = makePalette(image.colors, paletteSizeFor(image.colors.size()));
        if (ownPalette == nullptr) {
            return failWith(writer, E_GIF_ERR_NOT_ENOUGH_MEM);
        }
    }
    // giflib 5.2.1 keeps a copy of a frame's own palette and, when the next
    // frame has none, drops that copy without freeing it.
    if (ownPalette == nullptr && writer.gif->Image.ColorMap != nullptr) {
        GifFreeMapObject(writer.gif->Image.ColorMap);
        writer.gif->Image.ColorMap = nullptr;
    }
    bool ok = EGifPutImageDesc(writer.gif, rect.left, rect.top, rect.width, rect.height, false,
                               ownPalette) != GIF_ERROR;
    if (ownPalette != nullptr) {
        GifFreeMapObject(ownPalette);
    }
    for (int y = 0; ok && y < rect.height; ++y) {
        GifPixelType *row = image.indices.data() + static_cast<std::size_t>(y * rect.width);
        ok = EGifPutLine(writer.gif, row, rect.width) != GIF_ERROR;
    }
    return ok || gifFailed(writer);
}

// Shows the rectangle as a viewer will: in the palette's colours.
void updateShown(GifWriter &writer, PixelRect rect, const IndexedRect &image) {
    const std::vector<std::uint32_t> &colors = image.colors.empty() ? writer.palette : image.colors;
    std::size_t k = 0;
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        std::uint32_t *row = writer.shown.data() + static_cast<std::size_t>(y * writer.width);
        for (int x = rect.left; x < rect.left + rect.width; ++x) {
            row[x] = colors[image.indices[k++]];
        }
    }
}

// The header went out with a placeholder palette, since the colours were not
// known yet; the file's palette now replaces it.
bool writeFilePalette(GifWriter &writer) {
    std::vector<GifColorType> entries(paletteSize, GifColorType{0, 0, 0});
    std::transform(writer.palette.begin(), writer.palette.end(), entries.begin(), toGifColor);
    const long end = std::ftell(writer.file);
    errno = 0;
    if (end < 0 ||
        std::fseek(writer.file, writer.headerStart + globalPaletteOffset, SEEK_SET) != 0 ||
        std::fwrite(entries.data(), sizeof(GifColorType), entries.size(), writer.file) !=
            entries.size() ||
        std::fseek(writer.file, end, SEEK_SET) != 0) {
        return fileFailed(writer);
    }
    return true;
}

} // namespace

GifWriter::~GifWriter() {
    if (gif != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
    }
}

bool GifWriter::open(const FrameTarget &target) {
    static_assert(sizeof(GifColorType) == 3, "a palette entry is three bytes in the file");
    file = target.file;
    width = target.width;
    height = target.height;
    shown.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    errno = 0;
    headerStart = std::ftell(file);
    if (headerStart < 0) {
        return fileFailed(*this);
    }
    int error = 0;
    gif = EGifOpen(this, writeToFile, &error);
    if (gif == nullptr) {
        return failWith(*this, error);
    }
    EGifSetGifVersion(gif, true);
    ColorMapObject *placeholder = makePalette({}, static_cast<int>(paletteSize));
    if (placeholder == nullptr) {
        return failWith(*this, E_GIF_ERR_NOT_ENOUGH_MEM);
    }
    const bool ok = EGifPutScreenDesc(gif, width, height, colorResolutionBits, backgroundIndex,
                                      placeholder) != GIF_ERROR;
    GifFreeMapObject(placeholder);
    if (!ok) {
        return gifFailed(*this);
    }
    return !target.loop || putLoopForever(*this);
}

bool GifWriter::addFrame(const std::uint32_t *pixels, int delayMs) {
    const int delayCs = (delayMs + msPerCentisecond / 2) / msPerCentisecond;
    const PixelRect rect = rectToStore(*this, pixels);
    IndexedRect image;
    indexFrame(*this, pixels, rect, image);
    if (!putFrameControl(*this, delayCs) || !putImage(*this, rect, image)) {
        return false;
    }
    updateShown(*this, rect, image);
    ++frameCount;
    return true;
}

bool GifWriter::close() {
    if (gif == nullptr) {
        return false; // it never opened
    }
    int error = 0;
    const bool closed = EGifCloseFile(gif, &error) != GIF_ERROR;
    gif = nullptr;
    if (!closed) {
        return failWith(*this, error);
    }
    return gifError == 0 && writeFilePalette(*this);
}

bool GifWriter::failedWriting() const {
    return writeErrno != 0;
}

std::string GifWriter::describeFailure() const {
    if (writeErrno != 0) {
        return std::strerror(writeErrno);
    }
    const char *reason = GifErrorString(gifError);
    return reason != nullptr ? reason : "unknown GIF error " + std::to_string(gifError);
}

std::unique_ptr<FrameWriter> makeGifWriter() {
    return std::make_unique<GifWriter>();
}
