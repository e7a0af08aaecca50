/*
 * Writes captured frames as a lossless WebP animation through libwebp. openWebp prepares the
 * encoder and one reusable picture, addWebpFrame fills that picture and adds it at a running
 * timestamp, and closeWebp assembles the animation in memory and writes it to the file in one go.
 * The functions are reached through the FrameWriter table and share a WebpWriter passed as an
 * untyped state pointer. The first failure's text stays in that state until destroyWebp, so it can
 * still be read after closing.
 */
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

struct WebpWriter {
    std::FILE *file;
    WebPAnimEncoder *encoder;
    WebPConfig config;
    WebPPicture picture;
    int width;
    int height;
    int loopCount;
    int timestampMs; // when the next frame is shown
    int lastDelayMs;
    int writeErrno; // from the file's write that failed, 0 while none has
    std::string failure;
};

WebpWriter &webpOf(void *state) {
    return *static_cast<WebpWriter *>(state);
}

const WebpWriter &webpOf(const void *state) {
    return *static_cast<const WebpWriter *>(state);
}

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

bool openWebp(void *state, const FrameTarget &target) {
    WebpWriter &writer = webpOf(state);
    writer.file = target.file;
    writer.width = target.width;
    writer.height = target.height;
    if (!WebPConfigInit(&writer.config) ||
        !WebPConfigLosslessPreset(&writer.config, losslessLevel) ||
        !WebPPictureInit(&writer.picture)) {
        return fail(writer, "libwebp's version does not match its headers");
    }
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) {
        return fail(writer, "libwebp's version does not match its headers");
    }
    // Stored as well as passed on, since keepAnimated sets the loop count again on an animation it
    // builds itself.
    writer.loopCount = target.loop ? playForever : playOnce;
    options.anim_params.loop_count = writer.loopCount;
    options.anim_params.bgcolor = opaqueBlack;
    writer.encoder = WebPAnimEncoderNew(target.width, target.height, &options);
    if (writer.encoder == nullptr) {
        return fail(writer, "libwebp cannot start an animation of this size");
    }
    // These fields must be set before the allocation: use_argb makes it provide the argb buffer
    // that addWebpFrame fills, instead of YUV planes.
    writer.picture.use_argb = 1;
    writer.picture.width = target.width;
    writer.picture.height = target.height;
    if (!WebPPictureAlloc(&writer.picture)) {
        return fail(writer, "out of memory");
    }
    return true;
}

bool addWebpFrame(void *state, const std::uint32_t *pixels, int delayMs) {
    WebpWriter &writer = webpOf(state);
    const auto width = static_cast<std::size_t>(writer.width);
    for (int y = 0; y < writer.height; ++y) {
        const std::uint32_t *row = pixels + static_cast<std::size_t>(y) * width;
        // argb_stride counts pixels, not bytes, and may differ from the width, so each row's start
        // is worked out from it.
        std::uint32_t *out =
            writer.picture.argb + static_cast<std::size_t>(y * writer.picture.argb_stride);
        for (std::size_t x = 0; x < width; ++x) {
            out[x] = opaque | row[x];
        }
    }
    // The timestamp is the frame's start and moves on only afterwards: delays of 20 ms put the
    // frames at 0, 20 and 40.
    if (!WebPAnimEncoderAdd(writer.encoder, &writer.picture, writer.timestampMs, &writer.config)) {
        return encoderFailed(writer);
    }
    writer.timestampMs += delayMs;
    writer.lastDelayMs = delayMs;
    return true;
}

bool closeWebp(void *state) {
    WebpWriter &writer = webpOf(state);
    // The pointer is null also after release, so a second close returns false without touching the
    // file.
    if (writer.encoder == nullptr) {
        return false; // it never opened
    }
    // The last frame lasts until the animation's end.
    WebPData data;
    WebPDataInit(&data);
    // The null frame marks the end at the sum of all delays. Without it the encoder would not know
    // the last frame's duration and would have to estimate it.
    bool ok = WebPAnimEncoderAdd(writer.encoder, nullptr, writer.timestampMs, nullptr) &&
              WebPAnimEncoderAssemble(writer.encoder, &data);
    if (!ok) {
        encoderFailed(writer);
    } else if (keepAnimated(writer, data)) {
        // A short write need not set errno. Clearing it first keeps a stale value from being
        // reported, and EIO stands in when none was set.
        errno = 0;
        ok = std::fwrite(data.bytes, 1, data.size, writer.file) == data.size;
        if (!ok) {
            writer.writeErrno = errno != 0 ? errno : EIO;
            fail(writer, std::strerror(writer.writeErrno));
        }
    } else {
        // keepAnimated has already recorded its reason; writeErrno stays 0, so the failure counts
        // as one of encoding.
        ok = false;
    }
    WebPDataClear(&data);
    release(writer);
    return ok;
}

bool failedWritingWebp(const void *state) {
    return webpOf(state).writeErrno != 0;
}

std::string describeWebpFailure(const void *state) {
    return webpOf(state).failure;
}

void destroyWebp(void *state) {
    WebpWriter &writer = webpOf(state);
    release(writer);
    delete &writer;
}

} // namespace

FrameWriter webpFrameWriter() {
    // The braces zero the state, so the timestamps start at 0 and the encoder is null until
    // openWebp succeeds in creating it. The caller owns the state and frees it through destroy.
    return {.state = new WebpWriter{},
            .open = openWebp,
            .addFrame = addWebpFrame,
            .close = closeWebp,
            .failedWriting = failedWritingWebp,
            .describeFailure = describeWebpFailure,
            .destroy = destroyWebp};
}
