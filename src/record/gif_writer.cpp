#include "gif_writer.h"

#include "off_screen/changed_rect.h"
#include "palette_reduction.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int colorResolutionBits = 8;
constexpr int backgroundIndex = 0;
constexpr std::size_t paletteSize = 256;
// The file's palette follows the six-byte signature and the seven-byte
// screen descriptor.
constexpr long globalPaletteOffset = 13;
constexpr int msPerCentisecond = 10;

// A frame kept until the file's palette is chosen, when the file closes: its
// rectangle, each pixel as an index into the frame's colours, and which
// pixels show already what the frames before left there.
struct KeptFrame {
    PixelRect rect;
    int delayCs;
    std::vector<std::uint32_t> colorIds; // into GifWriter::colors
    std::vector<std::uint8_t> indices;   // into colorIds, row by row
    std::vector<bool> unchanged;         // empty for a reduced frame
};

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
    std::vector<std::uint32_t> shown;  // what a viewer shows after the frames so far
    std::vector<std::uint32_t> colors; // every colour of the frames so far, by id
    std::unordered_map<std::uint32_t, std::uint32_t> colorId;
    std::vector<int> frameIndexOf; // by colour id, while a frame is indexed; -1 outside it
    std::vector<KeptFrame> frames;
    int writeErrno = 0; // from the first write that failed, 0 while none has
    int gifError = 0;   // giflib's code for the first failure, 0 while none
};

// The file's palette as chosen once every frame is known.
struct FilePalette {
    std::vector<std::uint32_t> colors;
    std::vector<int> indexOf;      // by colour id, -1 for a colour not in it
    std::vector<bool> frameUsesIt; // by frame, else the frame carries its own
    int transparentIndex = 0;      // the entry left free for unchanged pixels
};

// Keeps the first code, as later failures may only follow from it, and returns false so that
// callers can return the result directly.
bool failWith(GifWriter &writer, int gifError) {
    if (writer.gifError == 0) {
        writer.gifError = gifError;
    }
    return false;
}

bool gifFailed(GifWriter &writer) {
    return failWith(writer, writer.gif->Error);
}

// Expects errno to have been cleared before the failed operation. Where it is still 0, EIO stands
// in, because failedWritingFile reads a zero writeErrno as no file failure.
bool fileFailed(GifWriter &writer) {
    if (writer.writeErrno == 0) {
        writer.writeErrno = errno != 0 ? errno : EIO;
    }
    return failWith(writer, E_GIF_ERR_WRITE_FAILED);
}

// UserData is the writer that openGifWriter gave to EGifOpen. A short write is recorded here as
// well as returned, so closeGifWriter finds it in gifError even if giflib does not report it.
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

// Each cast keeps the low eight bits: 0x336699 becomes 0x33, 0x66 and 0x99.
GifColorType toGifColor(std::uint32_t pixel) {
    return {static_cast<GifByteType>(pixel >> 16), static_cast<GifByteType>(pixel >> 8),
            static_cast<GifByteType>(pixel)};
}

// A GIF palette holds a power of two colours, at least two.
ColorMapObject *makePalette(const std::vector<std::uint32_t> &colors, int size) {
    // colors must not be longer than size, since transform does not check the room in entries;
    // slots left over stay black. giflib copies the entries, and the caller frees the map.
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    std::transform(colors.begin(), colors.end(), entries.begin(), toGifColor);
    return GifMakeMapObject(size, entries.data());
}

// Rounds up to a power of two: 5 colours take 3 bits and give 8 entries, and a single colour gives
// 2.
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
    if (writer.frames.empty()) {
        return {0, 0, writer.width, writer.height};
    }
    const PixelRect changed = changedRect(pixels, static_cast<std::size_t>(writer.width),
                                          writer.shown.data(), writer.width, writer.height);
    return changed.width > 0 ? changed : PixelRect{0, 0, 1, 1};
}

std::size_t pixelOffset(const GifWriter &writer, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(writer.width) +
           static_cast<std::size_t>(x);
}

std::uint32_t idOf(GifWriter &writer, std::uint32_t pixel) {
    const auto [found, added] =
        writer.colorId.emplace(pixel, static_cast<std::uint32_t>(writer.colors.size()));
    if (added) {
        writer.colors.push_back(pixel);
        writer.frameIndexOf.push_back(-1);
    }
    return found->second;
}

// Indexes the frame's rectangle into colours of its own, each pixel marked
// when it shows what is shown already; false when there are more colours
// than a palette holds.
bool indexExactly(GifWriter &writer, const std::uint32_t *pixels, KeptFrame &frame) {
    const PixelRect rect = frame.rect;
    const std::size_t area =
        static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height);
    frame.indices.reserve(area);
    frame.unchanged.reserve(area);
    // Before the first frame a viewer shows nothing that can be kept.
    const bool first = writer.frames.empty();
    bool fits = true;
    std::uint32_t lastPixel = 0;
    int lastIndex = -1; // neighbours are mostly alike: no look-up for a repeat
    for (int y = rect.top; fits && y < rect.top + rect.height; ++y) {
        const std::size_t rowStart = pixelOffset(writer, 0, y);
        for (int x = rect.left; x < rect.left + rect.width; ++x) {
            const std::uint32_t pixel = pixels[rowStart + static_cast<std::size_t>(x)];
            if (lastIndex < 0 || pixel != lastPixel) {
                const std::uint32_t id = idOf(writer, pixel);
                if (writer.frameIndexOf[id] < 0) {
                    if (frame.colorIds.size() == paletteSize) {
                        fits = false;
                        break;
                    }
                    writer.frameIndexOf[id] = static_cast<int>(frame.colorIds.size());
                    frame.colorIds.push_back(id);
                }
                lastPixel = pixel;
                lastIndex = writer.frameIndexOf[id];
            }
            frame.indices.push_back(static_cast<std::uint8_t>(lastIndex));
            frame.unchanged.push_back(
                !first && writer.shown[rowStart + static_cast<std::size_t>(x)] == pixel);
        }
    }
    for (const std::uint32_t id : frame.colorIds) {
        writer.frameIndexOf[id] = -1;
    }
    return fits;
}

// More colours than a palette holds: every pixel drawn in the colour of 256
// nearest to it, and none left as it was, since what is shown may be one of
// the colours left out.
void reduce(GifWriter &writer, const std::uint32_t *pixels, KeptFrame &frame) {
    const PixelRect rect = frame.rect;
    std::vector<std::uint32_t> rectPixels;
    rectPixels.reserve(static_cast<std::size_t>(rect.width) *
                       static_cast<std::size_t>(rect.height));
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        const std::uint32_t *row = pixels + pixelOffset(writer, rect.left, y);
        rectPixels.insert(rectPixels.end(), row, row + rect.width);
    }
    std::vector<std::uint32_t> palette;
    reduceToPalette(rectPixels, paletteSize, palette, frame.indices);
    frame.colorIds.clear();
    for (const std::uint32_t color : palette) {
        frame.colorIds.push_back(idOf(writer, color));
    }
    frame.unchanged.clear();
}

// Shows the rectangle as a viewer will: in the frame's colours.
void updateShown(GifWriter &writer, const KeptFrame &frame) {
    std::size_t k = 0;
    for (int y = frame.rect.top; y < frame.rect.top + frame.rect.height; ++y) {
        std::uint32_t *row = writer.shown.data() + pixelOffset(writer, 0, y);
        for (int x = frame.rect.left; x < frame.rect.left + frame.rect.width; ++x) {
            row[x] = writer.colors[frame.colorIds[frame.indices[k++]]];
        }
    }
}

// How many colours of the frame the palette lacks.
std::size_t colorsMissing(const KeptFrame &frame, const std::vector<int> &indexOf) {
    return static_cast<std::size_t>(
        std::count_if(frame.colorIds.begin(), frame.colorIds.end(),
                      [&](std::uint32_t id) { return indexOf[id] < 0; }));
}

// Frame k takes the file's palette, which gains the colours it lacks.
void useFilePalette(FilePalette &palette, const GifWriter &writer, std::size_t k) {
    palette.frameUsesIt[k] = true;
    for (const std::uint32_t id : writer.frames[k].colorIds) {
        if (palette.indexOf[id] < 0) {
            palette.indexOf[id] = static_cast<int>(palette.colors.size());
            palette.colors.push_back(writer.colors[id]);
        }
    }
}

// The file's palette, one entry left free for unchanged pixels. First the
// colours that the most frames use; then only those of the frames that fit
// in that, and in the room left the colours of the frames that miss the
// fewest, while all they miss fits. Any other frame carries its own palette.
FilePalette chooseFilePalette(const GifWriter &writer) {
    constexpr std::size_t room = paletteSize - 1;
    std::vector<std::size_t> framesUsing(writer.colors.size(), 0);
    for (const KeptFrame &frame : writer.frames) {
        for (const std::uint32_t id : frame.colorIds) {
            ++framesUsing[id];
        }
    }
    std::vector<std::uint32_t> byUse(writer.colors.size());
    for (std::uint32_t id = 0; id < byUse.size(); ++id) {
        byUse[id] = id;
    }
    std::stable_sort(byUse.begin(), byUse.end(), [&](std::uint32_t a, std::uint32_t b) {
        return framesUsing[a] > framesUsing[b];
    });
    std::vector<int> mostUsed(writer.colors.size(), -1);
    for (std::size_t k = 0; k < byUse.size() && k < room && framesUsing[byUse[k]] > 0; ++k) {
        mostUsed[byUse[k]] = static_cast<int>(k);
    }

    FilePalette palette;
    palette.indexOf.assign(writer.colors.size(), -1);
    palette.frameUsesIt.assign(writer.frames.size(), false);
    for (std::size_t k = 0; k < writer.frames.size(); ++k) {
        if (colorsMissing(writer.frames[k], mostUsed) == 0) {
            useFilePalette(palette, writer, k);
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> missingByFrame; // (colours missing, frame)
    for (std::size_t k = 0; k < writer.frames.size(); ++k) {
        if (!palette.frameUsesIt[k]) {
            missingByFrame.emplace_back(colorsMissing(writer.frames[k], palette.indexOf), k);
        }
    }
    std::stable_sort(missingByFrame.begin(), missingByFrame.end());
    for (const auto &[missing, k] : missingByFrame) {
        if (palette.colors.size() + colorsMissing(writer.frames[k], palette.indexOf) <= room) {
            useFilePalette(palette, writer, k);
        }
    }
    palette.transparentIndex = static_cast<int>(palette.colors.size());
    return palette;
}

bool putFrameControl(GifWriter &writer, int delayCs, int transparentIndex) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCs;
    control.TransparentColor = transparentIndex;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(writer.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
        GIF_ERROR) {
        return gifFailed(writer);
    }
    return true;
}

// Puts the image's descriptor, with ownPalette unless it is null, and its
// rows of indices.
bool putImage(GifFileType *gif, PixelRect rect, ColorMapObject *ownPalette,
              std::vector<GifPixelType> &indices) {
    // giflib 5.2.1 keeps a copy of a frame's own palette and, when the next
    // frame has none, drops that copy without freeing it.
    if (ownPalette == nullptr && gif->Image.ColorMap != nullptr) {
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    bool ok = EGifPutImageDesc(gif, rect.left, rect.top, rect.width, rect.height, false,
                               ownPalette) != GIF_ERROR;
    for (int y = 0; ok && y < rect.height; ++y) {
        GifPixelType *row = indices.data() + static_cast<std::size_t>(y * rect.width);
        ok = EGifPutLine(gif, row, rect.width) != GIF_ERROR;
    }
    return ok;
}

// The frame's indices with each unchanged pixel drawn or transparent, chosen
// for the fewest changes from one index to the next, so that runs are long:
// transparent where that joins what comes before and after, drawn where the
// drawn colour does. False, and out left alone, when that changes no fewer
// times than drawing every pixel.
bool indicesInLongRuns(const KeptFrame &frame, const std::vector<GifPixelType> &drawn,
                       GifPixelType transparent, std::vector<GifPixelType> &out) {
    const std::size_t count = drawn.size();
    if (count == 0) {
        return false;
    }
    // Per pixel, where the fewest changes up to it came from: bit 0 set when
    // the sequence ending in its drawn index came from a transparent pixel,
    // bit 1 set when the one ending transparent did. (An array, not a vector:
    // g++ 14 misreads the vector's writes below as overflowing it.)
    const auto cameFromTransparent = std::make_unique<std::uint8_t[]>(count);
    constexpr std::size_t unreachable = SIZE_MAX / 2;
    std::size_t endingDrawn = 0;
    std::size_t endingTransparent = frame.unchanged[0] ? 0 : unreachable;
    std::size_t changesDrawn = 0;
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t change = drawn[k - 1] != drawn[k] ? 1 : 0;
        changesDrawn += change;
        const std::size_t drawnFromDrawn = endingDrawn + change;
        const std::size_t drawnFromTransparent = endingTransparent + 1;
        std::uint8_t from = 0;
        std::size_t nextDrawn = drawnFromDrawn;
        if (drawnFromTransparent < drawnFromDrawn) {
            nextDrawn = drawnFromTransparent;
            from |= 1;
        }
        std::size_t nextTransparent = unreachable;
        if (frame.unchanged[k]) {
            nextTransparent = endingDrawn + 1;
            if (endingTransparent <= nextTransparent) {
                nextTransparent = endingTransparent;
                from |= 2;
            }
        }
        cameFromTransparent[k] = from;
        endingDrawn = nextDrawn;
        endingTransparent = nextTransparent;
    }
    if (std::min(endingDrawn, endingTransparent) >= changesDrawn) {
        return false;
    }
    out.resize(count);
    bool transparentHere = endingTransparent < endingDrawn;
    for (std::size_t k = count; k-- > 0;) {
        out[k] = transparentHere ? transparent : drawn[k];
        transparentHere = (cameFromTransparent[k] & (transparentHere ? 2 : 1)) != 0;
    }
    return true;
}

// The strings giflib's compressor has met so far in an image: each is the
// code of its prefix and its last index, and the table starts afresh once
// it holds the most codes a GIF has.
class StringTable {
  public:
    explicit StringTable(int paletteBits)
        : firstCode_((1 << std::max(paletteBits, minimumCodeBits)) + 2) {
        clear();
    }

    int find(int prefix, int index) const {
        const std::uint32_t key = keyOf(prefix, index);
        for (std::uint32_t slot = slotOf(key);; slot = (slot + 1) % tableSlots) {
            if (keys_[slot] == key || keys_[slot] == emptySlot) {
                return keys_[slot] == key ? codes_[slot] : -1;
            }
        }
    }

    // The string of code prefix ends before index, which makes a new one.
    void add(int prefix, int index) {
        if (nextCode_ >= maximumCode) {
            clear();
            return;
        }
        const std::uint32_t key = keyOf(prefix, index);
        std::uint32_t slot = slotOf(key);
        while (keys_[slot] != emptySlot) {
            slot = (slot + 1) % tableSlots;
        }
        keys_[slot] = key;
        codes_[slot] = static_cast<std::uint16_t>(nextCode_++);
    }

  private:
    static constexpr int minimumCodeBits = 2;
    static constexpr int maximumCode = 4095;
    static constexpr std::uint32_t tableSlots = 8192; // twice the codes: short probes
    static constexpr std::uint32_t emptySlot = 0;

    static std::uint32_t keyOf(int prefix, int index) {
        return (static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(index)) + 1;
    }
    static std::uint32_t slotOf(std::uint32_t key) {
        constexpr std::uint32_t multiplier = 2654435761U;
        constexpr int shift = 19; // leaves the 13 bits of a slot
        return key * multiplier >> shift;
    }
    void clear() {
        keys_.fill(emptySlot);
        nextCode_ = firstCode_;
    }

    int firstCode_;
    int nextCode_ = 0;
    std::array<std::uint32_t, tableSlots> keys_{};
    std::array<std::uint16_t, tableSlots> codes_{};
};

// Goes over the indices as the compressor will: an unchanged pixel whose
// drawn or transparent index, but not both, continues the string matched so
// far takes that one; any other keeps its index from the runs.
void continueStrings(const KeptFrame &frame, const std::vector<GifPixelType> &drawn,
                     GifPixelType transparent, int paletteBits, std::vector<GifPixelType> &out) {
    StringTable table(paletteBits);
    int prefix = out[0];
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (frame.unchanged[k]) {
            const bool asDrawn = table.find(prefix, drawn[k]) >= 0;
            const bool asTransparent = table.find(prefix, transparent) >= 0;
            if (asDrawn != asTransparent) {
                out[k] = asDrawn ? drawn[k] : transparent;
            }
        }
        const int code = table.find(prefix, out[k]);
        if (code >= 0) {
            prefix = code;
        } else {
            table.add(prefix, out[k]);
            prefix = out[k];
        }
    }
}

// Writes the frame with every pixel drawn, or with unchanged ones left
// transparent where that makes the runs and the compressor's strings longer.
bool putFrame(GifWriter &writer, const KeptFrame &frame, const FilePalette &filePalette,
              bool usesFilePalette) {
    std::vector<GifPixelType> entryOf(frame.colorIds.size());
    int transparentIndex = NO_TRANSPARENT_COLOR;
    int paletteEntries = static_cast<int>(paletteSize);
    ColorMapObject *ownPalette = nullptr;
    if (usesFilePalette) {
        for (std::size_t k = 0; k < entryOf.size(); ++k) {
            entryOf[k] = static_cast<GifPixelType>(filePalette.indexOf[frame.colorIds[k]]);
        }
        transparentIndex = filePalette.transparentIndex;
    } else {
        std::vector<std::uint32_t> colors;
        for (std::size_t k = 0; k < entryOf.size(); ++k) {
            entryOf[k] = static_cast<GifPixelType>(k);
            colors.push_back(writer.colors[frame.colorIds[k]]);
        }
        const bool roomForTransparent = colors.size() < paletteSize && !frame.unchanged.empty();
        if (roomForTransparent) {
            transparentIndex = static_cast<int>(colors.size());
        }
        paletteEntries = paletteSizeFor(colors.size() + (roomForTransparent ? 1 : 0));
        ownPalette = makePalette(colors, paletteEntries);
        if (ownPalette == nullptr) {
            return failWith(writer, E_GIF_ERR_NOT_ENOUGH_MEM);
        }
    }
    std::vector<GifPixelType> drawn(frame.indices.size());
    std::transform(frame.indices.begin(), frame.indices.end(), drawn.begin(),
                   [&](std::uint8_t index) { return entryOf[index]; });
    std::vector<GifPixelType> *stored = &drawn;
    std::vector<GifPixelType> withTransparent;
    const bool anyUnchanged =
        transparentIndex != NO_TRANSPARENT_COLOR &&
        std::find(frame.unchanged.begin(), frame.unchanged.end(), true) != frame.unchanged.end();
    if (anyUnchanged && indicesInLongRuns(frame, drawn, static_cast<GifPixelType>(transparentIndex),
                                          withTransparent)) {
        continueStrings(frame, drawn, static_cast<GifPixelType>(transparentIndex),
                        GifBitSize(paletteEntries), withTransparent);
        stored = &withTransparent;
    }
    if (std::find(stored->begin(), stored->end(), transparentIndex) == stored->end()) {
        transparentIndex = NO_TRANSPARENT_COLOR;
    }
    const bool ok = putFrameControl(writer, frame.delayCs, transparentIndex) &&
                    (putImage(writer.gif, frame.rect, ownPalette, *stored) || gifFailed(writer));
    GifFreeMapObject(ownPalette);
    return ok;
}

// The header went out with a placeholder palette, since the colours were not
// known yet; the file's palette now replaces it.
bool writeFilePalette(GifWriter &writer, const std::vector<std::uint32_t> &colors) {
    std::vector<GifColorType> entries(paletteSize, GifColorType{0, 0, 0});
    std::transform(colors.begin(), colors.end(), entries.begin(), toGifColor);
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

bool putFrames(GifWriter &writer) {
    const FilePalette palette = chooseFilePalette(writer);
    bool ok = true;
    for (std::size_t k = 0; ok && k < writer.frames.size(); ++k) {
        ok = putFrame(writer, writer.frames[k], palette, palette.frameUsesIt[k]);
    }
    return ok && writeFilePalette(writer, palette.colors);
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
    KeptFrame frame{rectToStore(*this, pixels), delayCs, {}, {}, {}};
    if (!indexExactly(*this, pixels, frame)) {
        reduce(*this, pixels, frame);
    }
    updateShown(*this, frame);
    frames.push_back(std::move(frame));
    return gifError == 0;
}

bool GifWriter::close() {
    if (gif == nullptr) {
        return false; // it never opened
    }
    const bool put = gifError == 0 && putFrames(*this);
    frames.clear();
    int error = 0;
    const bool closed = EGifCloseFile(gif, &error) != GIF_ERROR;
    gif = nullptr;
    if (!closed) {
        return failWith(*this, error);
    }
    return put && gifError == 0;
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
