#include "video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr int framesPerSecond = 50;
constexpr int msPerSecond = 1000;
// The captured pixels, 0xRRGGBB in a 32-bit word in the machine's byte order.
constexpr AVPixelFormat capturedPixelFormat = AV_PIX_FMT_0RGB32;
constexpr int capturedBytesPerPixel = 4;
// A key frame every two seconds, so that a player can seek.
constexpr int keyFrameInterval = 2 * framesPerSecond;

struct EncoderOption {
    const char *name;
    const char *value;
};

// What one kind of video is made of; the options are its encoder's own,
// chosen for a sharp text on black in a few seconds.
struct VideoFormat {
    const char *muxer;
    const char *encoder;
    AVPixelFormat pixelFormat;
    std::array<EncoderOption, 4> options; // up to the first without a name
};

const VideoFormat mp4Format = {
    "mp4", "libx264", AV_PIX_FMT_YUV420P, {{{"preset", "veryfast"}, {"crf", "18"}, {}, {}}}};
const VideoFormat webmFormat = {
    "webm",
    "libvpx-vp9",
    AV_PIX_FMT_YUV420P,
    {{{"deadline", "realtime"}, {"cpu-used", "8"}, {"crf", "20"}, {"b", "0"}}}};
// H.264's RGB profile at quantiser 0 is lossless, and a tenth of FFV1's size
// here.
const VideoFormat mkvFormat = {
    "matroska", "libx264rgb", AV_PIX_FMT_BGR0, {{{"preset", "veryfast"}, {"qp", "0"}, {}, {}}}};

struct VideoWriter final : FrameWriter {
    explicit VideoWriter(const VideoFormat &videoFormat) : format(&videoFormat) {}
    ~VideoWriter() override;
    bool open(const FrameTarget &target) override;
    bool addFrame(const std::uint32_t *pixels, int delayMs) override;
    bool close() override;
    bool failedWriting() const override;
    std::string describeFailure() const override;

    const VideoFormat *format;
    AVFormatContext *container = nullptr;
    AVCodecContext *encoder = nullptr;
    AVStream *stream = nullptr;
    SwsContext *converter = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    int height = 0;
    int stride = 0; // bytes from one captured row to the next
    std::int64_t elapsedMs = 0;
    bool writeFailed = false;
    std::string failure;
};

bool fail(VideoWriter &writer, const std::string &reason) {
    if (writer.failure.empty()) {
        writer.failure = reason;
    }
    return false;
}

std::string describeError(int error) {
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, reason, sizeof reason);
    return reason;
}

// A failed write into the file shows in the container's I/O context, what
// ever call passed it on; anything else is the encoder's or the muxer's.
bool failWith(VideoWriter &writer, int error) {
    if (writer.container != nullptr && writer.container->pb != nullptr &&
        writer.container->pb->error < 0) {
        writer.writeFailed = writer.failure.empty() || writer.writeFailed;
        return fail(writer, describeError(writer.container->pb->error));
    }
    return fail(writer, describeError(error));
}

void release(VideoWriter &writer) {
    if (writer.container != nullptr) {
        avio_closep(&writer.container->pb);
        avformat_free_context(writer.container);
        writer.container = nullptr;
    }
    avcodec_free_context(&writer.encoder);
    sws_freeContext(writer.converter);
    writer.converter = nullptr;
    av_frame_free(&writer.frame);
    av_packet_free(&writer.packet);
}

bool openEncoder(VideoWriter &writer, const FrameTarget &target) {
    const AVCodec *codec = avcodec_find_encoder_by_name(writer.format->encoder);
    if (codec == nullptr) {
        return fail(writer,
                    std::string("libavcodec has no ") + writer.format->encoder + " encoder");
    }
    writer.encoder = avcodec_alloc_context3(codec);
    if (writer.encoder == nullptr) {
        return failWith(writer, AVERROR(ENOMEM));
    }
    AVCodecContext &encoder = *writer.encoder;
    encoder.width = target.width;
    encoder.height = target.height;
    encoder.pix_fmt = writer.format->pixelFormat;
    encoder.time_base = AVRational{1, framesPerSecond};
    encoder.framerate = AVRational{framesPerSecond, 1};
    encoder.gop_size = keyFrameInterval;
    if (writer.format->pixelFormat == AV_PIX_FMT_YUV420P) {
        // What the converter below does, told to the players.
        encoder.colorspace = AVCOL_SPC_SMPTE170M;
        encoder.color_primaries = AVCOL_PRI_SMPTE170M;
        encoder.color_trc = AVCOL_TRC_SMPTE170M;
        encoder.color_range = AVCOL_RANGE_MPEG;
    }
    if ((writer.container->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVDictionary *options = nullptr;
    for (const EncoderOption &option : writer.format->options) {
        if (option.name != nullptr) {
            av_dict_set(&options, option.name, option.value, 0);
        }
    }
    const int opened = avcodec_open2(writer.encoder, codec, &options);
    av_dict_free(&options);
    if (opened < 0) {
        return failWith(writer, opened);
    }
    const int copied = avcodec_parameters_from_context(writer.stream->codecpar, writer.encoder);
    if (copied < 0) {
        return failWith(writer, copied);
    }
    writer.stream->time_base = encoder.time_base;
    return true;
}

bool openFrame(VideoWriter &writer, const FrameTarget &target) {
    writer.frame = av_frame_alloc();
    writer.packet = av_packet_alloc();
    if (writer.frame == nullptr || writer.packet == nullptr) {
        return failWith(writer, AVERROR(ENOMEM));
    }
    writer.frame->format = writer.format->pixelFormat;
    writer.frame->width = target.width;
    writer.frame->height = target.height;
    const int allocated = av_frame_get_buffer(writer.frame, 0);
    if (allocated < 0) {
        return failWith(writer, allocated);
    }
    writer.converter = sws_getContext(target.width, target.height, capturedPixelFormat,
                                      target.width, target.height, writer.format->pixelFormat,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (writer.converter == nullptr) {
        return fail(writer, "libswscale cannot convert the frames");
    }
    return true;
}

// Hands the encoder a frame (none: the end) and muxes every packet it has
// ready.
bool encode(VideoWriter &writer, const AVFrame *frame) {
    int status = avcodec_send_frame(writer.encoder, frame);
    if (status < 0) {
        return failWith(writer, status);
    }
    while ((status = avcodec_receive_packet(writer.encoder, writer.packet)) == 0) {
        // Every frame lasts one tick of the frame rate. Said in each packet,
        // so that the container's length covers the last frame too, which a
        // player otherwise cuts (MP4's edit list, for one).
        if (writer.packet->duration == 0) {
            writer.packet->duration = 1;
        }
        av_packet_rescale_ts(writer.packet, writer.encoder->time_base, writer.stream->time_base);
        writer.packet->stream_index = writer.stream->index;
        status = av_interleaved_write_frame(writer.container, writer.packet);
        if (status < 0) {
            return failWith(writer, status);
        }
    }
    return status == AVERROR(EAGAIN) || status == AVERROR_EOF || failWith(writer, status);
}

} // namespace

VideoWriter::~VideoWriter() {
    release(*this);
}

bool VideoWriter::open(const FrameTarget &target) {
    // The libraries' own notes would break into the progress line; their
    // failures reach the user through the recording's message.
    av_log_set_level(AV_LOG_QUIET);
    height = target.height;
    stride = target.width * capturedBytesPerPixel;
    const int allocated =
        avformat_alloc_output_context2(&container, nullptr, format->muxer, nullptr);
    if (allocated < 0) {
        return failWith(*this, allocated);
    }
    stream = avformat_new_stream(container, nullptr);
    if (stream == nullptr) {
        return failWith(*this, AVERROR(ENOMEM));
    }
    if (!openEncoder(*this, target) || !openFrame(*this, target)) {
        return false;
    }
    // The muxer writes the file through a path of its own; the temporary
    // file stays open beside it, for the recording to sync and rename.
    const std::string url = std::string("file:") + target.path;
    const int fileOpened = avio_open(&container->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (fileOpened < 0) {
        writeFailed = true;
        return fail(*this, describeError(fileOpened));
    }
    const int written = avformat_write_header(container, nullptr);
    return written >= 0 || failWith(*this, written);
}

bool VideoWriter::addFrame(const std::uint32_t *pixels, int delayMs) {
    const int writable = av_frame_make_writable(frame);
    if (writable < 0) {
        return failWith(*this, writable);
    }
    const auto *rows = static_cast<const std::uint8_t *>(static_cast<const void *>(pixels));
    sws_scale(converter, &rows, &stride, 0, height, frame->data, frame->linesize);
    frame->pts = elapsedMs * framesPerSecond / msPerSecond;
    elapsedMs += delayMs;
    return encode(*this, frame);
}

bool VideoWriter::close() {
    if (container == nullptr || container->pb == nullptr) {
        return false; // it never opened
    }
    bool ok = encode(*this, nullptr);
    if (ok) {
        const int ended = av_write_trailer(container);
        ok = ended >= 0 || failWith(*this, ended);
    }
    const int closed = avio_closep(&container->pb);
    if (ok && closed < 0) {
        writeFailed = true;
        ok = fail(*this, describeError(closed));
    }
    release(*this);
    return ok;
}

bool VideoWriter::failedWriting() const {
    return writeFailed;
}

std::string VideoWriter::describeFailure() const {
    return failure;
}

std::unique_ptr<FrameWriter> makeMp4Writer() {
    return std::make_unique<VideoWriter>(mp4Format);
}

std::unique_ptr<FrameWriter> makeWebmWriter() {
    return std::make_unique<VideoWriter>(webmFormat);
}

std::unique_ptr<FrameWriter> makeMkvWriter() {
    return std::make_unique<VideoWriter>(mkvFormat);
}
