#include "webp_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int playForever = 0;
constexpr int playOnce = 1;
constexpr std::uint32_t opaqueBlack = 0xFF000000;
constexpr std::uint32_t opaque = 0xFF000000;
// libwebp's lossless effort, 0 (fastest) to 9 (smallest): beyond 1 the file
// shrinks by a few per cent for several times the time.
constexpr int losslessLevel = 1;
// The encoder weighs, for each frame, the ways of storing it against the
// frames before (a sub-frame kept over them or cleared first, blended or
// not) and keeps the smallest: a tenth smaller than its quicker guess, for
// half as much time again.
constexpr int minimizeSize = 1;

struct WebpWriter final : FrameWriter {
    ~WebpWriter() override;
    bool open(const FrameTarget &target) override;
    bool addFrame(const std::uint32_t *pixels, int delayMs) override;
    bool close() override;
    bool failedWriting() const override;
    std::string describeFailure() const override;

    std::FILE *file = nullptr;
    WebPAnimEncoder *encoder = nullptr;
    WebPConfig config = {};
    WebPPicture picture = {};
    int width = 0;
    int height = 0;
    int loopCount = 0;
    int timestampMs = 0; // when the next frame is shown
    int lastDelayMs = 0;
    int writeErrno = 0; // from the file's write that failed, 0 while none has
    std::string failure;
};

// Keeps the first reason, as later failures tend to follow from it.
bool fail(WebpWriter &writer, const char *reason) {
    if (writer.failure.empty()) {
        writer.failure = reason;
    }
    return false;
}

bool encoderFailed(WebpWriter &writer) {
    // The text belongs to the encoder, so it has to be copied into failure before release deletes
    // the encoder.
    const char *reason = WebPAnimEncoderGetError(writer.encoder);
    return fail(writer, reason != nullptr && reason[0] != '\0' ? reason : "libwebp failed");
}

// Runs both on closing and on destroying. Clearing the encoder pointer makes the second pass
// harmless, as deleting a null encoder does nothing and freeing the picture resets its buffers.
void release(WebpWriter &writer) {
    WebPAnimEncoderDelete(writer.encoder);
    writer.encoder = nullptr;
    WebPPictureFree(&writer.picture);
}

// libwebp makes an animation of a single frame (a run whose frames are all
// alike, merged into one) a still image, which has no duration and no loop
// count; so does its muxer with any one frame that covers the canvas. Such a
// picture becomes an animation of that frame twice, the second time for the
// last frame's delay.
bool keepAnimated(WebpWriter &writer, WebPData &data) {
    // The 0 means that the mux refers to data's bytes instead of copying them, so data must
    // outlive the reads from it below.
    WebPMux *still = WebPMuxCreate(&data, 0);
    std::uint32_t flags = 0;
    if (still == nullptr || WebPMuxGetFeatures(still, &flags) != WEBP_MUX_OK) {
        WebPMuxDelete(still);
        return fail(writer, "libwebp cannot read back its own image");
    }
    WebPMuxFrameInfo frame = {};
    WebPMux *animation = nullptr;
    // An image that is already animated skips the rebuilding and leaves data as it is.
    bool ok = (flags & ANIMATION_FLAG) != 0;
    if (!ok && WebPMuxGetFrame(still, 1, &frame) == WEBP_MUX_OK &&
        (animation = WebPMuxNew()) != nullptr) {
        frame.x_offset = 0;
        frame.y_offset = 0;
        frame.id = WEBP_CHUNK_ANMF;
        frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
        frame.blend_method = WEBP_MUX_NO_BLEND;
        WebPMuxFrameInfo last = frame;
        // Three identical frames of 20 ms leave timestampMs at 60 and lastDelayMs at 20, so the
        // two frames last 40 and 20 ms. A run of one such frame gives 0 and 20 ms.
        frame.duration = writer.timestampMs - writer.lastDelayMs;
        last.duration = writer.lastDelayMs;
        const WebPMuxAnimParams params = {opaqueBlack, writer.loopCount};
        WebPData animated;
        WebPDataInit(&animated);
        // The 1 has the mux copy the bitstream, which both frames share and which is freed once
        // below.
        ok = WebPMuxPushFrame(animation, &frame, 1) == WEBP_MUX_OK &&
             WebPMuxPushFrame(animation, &last, 1) == WEBP_MUX_OK &&
             WebPMuxSetAnimationParams(animation, &params) == WEBP_MUX_OK &&
             WebPMuxAssemble(animation, &animated) == WEBP_MUX_OK;
        if (ok) {
            // The caller clears data in every case, so the assembled bytes take the place of the
            // old ones and change owner with it.
            WebPDataClear(&data);
            data = animated;
        }
    }
    // WebPMuxGetFrame allocates this bitstream for its caller. If it was not called, the field is
    // still empty and clearing it does nothing.
    WebPDataClear(&frame.bitstream);
    WebPMuxDelete(animation);
    WebPMuxDelete(still);
    return ok || fail(writer, "libwebp cannot make its image an animation");
}

} // namespace

WebpWriter::~WebpWriter() {
    release(*this);
}

bool WebpWriter::open(const FrameTarget &target) {
    file = target.file;
    width = target.width;
    height = target.height;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, losslessLevel) ||
        !WebPPictureInit(&picture)) {
        return fail(*this, "libwebp's version does not match its headers");
    }
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) {
        return fail(*this, "libwebp's version does not match its headers");
    }
    loopCount = target.loop ? playForever : playOnce;
    options.anim_params.loop_count = loopCount;
    options.anim_params.bgcolor = opaqueBlack;
    options.minimize_size = minimizeSize;
    encoder = WebPAnimEncoderNew(target.width, target.height, &options);
    if (encoder == nullptr) {
        return fail(*this, "libwebp cannot start an animation of this size");
    }
    picture.use_argb = 1;
    picture.width = target.width;
    picture.height = target.height;
    if (!WebPPictureAlloc(&picture)) {
        return fail(*this, "out of memory");
    }
    return true;
}

bool WebpWriter::addFrame(const std::uint32_t *pixels, int delayMs) {
    const auto rowLength = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t *row = pixels + static_cast<std::size_t>(y) * rowLength;
        std::uint32_t *out = picture.argb + static_cast<std::size_t>(y * picture.argb_stride);
        for (std::size_t x = 0; x < rowLength; ++x) {
            out[x] = opaque | row[x];
        }
    }
    if (!WebPAnimEncoderAdd(encoder, &picture, timestampMs, &config)) {
        return encoderFailed(*this);
    }
    timestampMs += delayMs;
    lastDelayMs = delayMs;
    return true;
}

bool WebpWriter::close() {
    if (encoder == nullptr) {
        return false; // it never opened
    }
    // The last frame lasts until the animation's end.
    WebPData data;
    WebPDataInit(&data);
    bool ok = WebPAnimEncoderAdd(encoder, nullptr, timestampMs, nullptr) &&
              WebPAnimEncoderAssemble(encoder, &data);
    if (!ok) {
        encoderFailed(*this);
    } else if (keepAnimated(*this, data)) {
        errno = 0;
        ok = std::fwrite(data.bytes, 1, data.size, file) == data.size;
        if (!ok) {
            writeErrno = errno != 0 ? errno : EIO;
            fail(*this, std::strerror(writeErrno));
        }
    } else {
        ok = false;
    }
    WebPDataClear(&data);
    release(*this);
    return ok;
}

bool WebpWriter::failedWriting() const {
    return writeErrno != 0;
}

std::string WebpWriter::describeFailure() const {
    return failure;
}

std::unique_ptr<FrameWriter> makeWebpWriter() {
    return std::make_unique<WebpWriter>();
}
