// Every format's file, decoded by a decoder of its own (Pillow for GIF and
// WebP, the ffmpeg command for video), against the demo's own screen: the
// recorder plays a run in a child process, the same run then plays here on
// a 32-bit dummy screen, and at every flip the frame the decoder shows for
// that moment must be the screen's, exactly for the lossless formats and
// within the colour conversion's bounds for the others. A video's stream must
// also tell a player how to turn its pixels into colours and where it can
// seek to, as ffprobe reads them.
#include "process.h"
#include "replayed_run.h"
#include "scratch_folder.h"
#include "test_text.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/wait.h>

namespace {

constexpr int frameDelayMs = 20;
constexpr std::size_t rgbBytes = 3;

// What a frame of yuv420p video may differ by from the screen: chroma at
// half resolution blurs the orange edges of the glyphs against black, the
// one visible loss. The runs below measured up to 152 on a channel and 0.52
// on average over a frame (the wide text's), with some room added for other
// encoder versions.
struct ErrorBound {
    int largestChannelError; // on any channel of any pixel
    double meanChannelError; // over every channel of a frame
};
constexpr ErrorBound exact = {0, 0};
constexpr ErrorBound yuv420Bound = {170, 0.8};

// What a player reads from a video's stream to turn its pixels into
// colours, as ffprobe names them; an empty list takes any value. The
// recorder converts RGB with BT.601's matrix at limited range (which ffprobe
// names after SMPTE 170M or, for the same matrix, BT.470 BG), or keeps the
// RGB pixels whole.
struct ColourTags {
    std::string pixelFormat;
    std::string range;
    std::vector<std::string> matrices;
    std::vector<std::string> primaries;
    std::vector<std::string> transfers;
};
const ColourTags bt601LimitedRange = {"yuv420p",
                                      "tv",
                                      {"smpte170m", "bt470bg"},
                                      {"smpte170m", "bt470bg"},
                                      {"smpte170m", "bt709"}}; // one curve, two names
const ColourTags fullRangeRgb = {"gbrp", "pc", {"gbr"}, {}, {}};

// A player seeks to key frames only: one every two seconds at most, from
// the first frame on.
constexpr double longestKeyFrameGapSeconds = 2;

enum class Decoder { Pillow, Ffmpeg };

struct FormatRun {
    const char *name;
    const char *output;
    Decoder decoder;
    bool loop;
    std::vector<std::string> demoWords; // FONT SIZE TEXT, or none for the defaults
    ErrorBound bound;
    const ColourTags *colours = nullptr; // a video's
};

void PrintTo(const FormatRun &run, std::ostream *out) {
    *out << run.name;
}

const std::vector<std::string> wideText = {TEST_FONT_PATH, "63", hardText("wider-than-the-screen")};
const std::vector<std::string> emptyText = {TEST_FONT_PATH, "35", ""};
const std::vector<std::string> longestText = {TEST_FONT_PATH, "35",
                                              longestCommandLineWord("Orvanthe ")};

std::vector<FormatRun> formatRuns() {
    std::vector<FormatRun> runs = {
        {"GifDefaultRunLooping", "out.gif", Decoder::Pillow, true, {}, exact},
    };
#if ORVANTHE_RECORD_WEBP
    const std::vector<FormatRun> webp = {
        {"WebpDefaultRun", "out.webp", Decoder::Pillow, false, {}, exact},
        // More colours than a GIF frame holds, where glyphs overlap.
        {"WebpTextWiderThanTheScreen", "out.webp", Decoder::Pillow, false, wideText, exact},
        {"WebpEmptyTextLooping", "out.webp", Decoder::Pillow, true, emptyText, exact},
        {"WebpLongestText", "out.webp", Decoder::Pillow, false, longestText, exact},
    };
    runs.insert(runs.end(), webp.begin(), webp.end());
#endif
#if ORVANTHE_RECORD_VIDEO
    const std::vector<FormatRun> video = {
        {"Mp4DefaultRun", "out.mp4", Decoder::Ffmpeg, false, {}, yuv420Bound, &bt601LimitedRange},
        {"Mp4TextWiderThanTheScreen", "out.mp4", Decoder::Ffmpeg, false, wideText, yuv420Bound,
         &bt601LimitedRange},
        {"WebmDefaultRun", "out.webm", Decoder::Ffmpeg, false, {}, yuv420Bound, &bt601LimitedRange},
        {"WebmLongestText", "out.webm", Decoder::Ffmpeg, false, longestText, yuv420Bound,
         &bt601LimitedRange},
        {"MkvTextWiderThanTheScreen", "out.mkv", Decoder::Ffmpeg, false, wideText, exact,
         &fullRangeRgb},
        {"MkvEmptyText", "out.mkv", Decoder::Ffmpeg, false, emptyText, exact, &fullRangeRgb},
    };
    runs.insert(runs.end(), video.begin(), video.end());
#endif
    return runs;
}

// The decoder's frames as they come, read one at a time from its output.
class DecodedStream {
  public:
    explicit DecodedStream(const std::string &command) : pipe_(popen(command.c_str(), "r")) {}
    ~DecodedStream() {
        close();
    }
    DecodedStream(const DecodedStream &) = delete;
    DecodedStream &operator=(const DecodedStream &) = delete;

    // The next frame of 24-bit RGB, as 0xRRGGBB pixels; false at the end.
    bool next(std::vector<std::uint32_t> &frame) {
        bytes_.resize(frame.size() * rgbBytes);
        if (pipe_ == nullptr ||
            std::fread(bytes_.data(), 1, bytes_.size(), pipe_) != bytes_.size()) {
            return false;
        }
        for (std::size_t k = 0; k < frame.size(); ++k) {
            const std::uint8_t *rgb = bytes_.data() + k * rgbBytes;
            frame[k] = static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
        }
        return true;
    }
    // The next line, without its line feed; empty at the end.
    std::string line() {
        std::string text;
        for (int c; pipe_ != nullptr && (c = std::fgetc(pipe_)) != EOF && c != '\n';) {
            text += static_cast<char>(c);
        }
        return text;
    }
    // The decoder's exit status once its output is read to the end.
    int close() {
        if (pipe_ == nullptr) {
            return -1;
        }
        char rest[4096];
        while (std::fread(rest, 1, sizeof rest, pipe_) > 0) {
        }
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    std::FILE *pipe_;
    std::vector<std::uint8_t> bytes_;
};

struct ProbedPacket {
    double seconds; // when its frame shows
    bool keyFrame;
};

// The video's frames in the order they show, as ffprobe reads them.
std::vector<ProbedPacket> probedPackets(const std::string &file) {
    const ProcessResult probed = runProcess(
        FFPROBE_PATH, {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                       "packet=pts_time,flags", "-of", "csv=p=0", file});
    EXPECT_EQ(probed.exitStatus, 0) << probed.err;
    std::vector<ProbedPacket> packets;
    std::istringstream lines(probed.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t comma = line.find(',');
        const std::string flags = comma == std::string::npos ? "" : line.substr(comma + 1);
        packets.push_back({std::stod(line.substr(0, comma)), flags.find('K') != std::string::npos});
    }
    std::sort(packets.begin(), packets.end(),
              [](const ProbedPacket &a, const ProbedPacket &b) { return a.seconds < b.seconds; });
    return packets;
}

void expectKeyFramesToSeekTo(const std::vector<ProbedPacket> &packets) {
    ASSERT_FALSE(packets.empty());
    EXPECT_TRUE(packets.front().keyFrame) << "the first frame is a key frame";
    double lastKeyFrame = packets.front().seconds;
    double longestWait = 0; // from a key frame to a frame that comes after it
    for (const ProbedPacket &packet : packets) {
        lastKeyFrame = packet.keyFrame ? packet.seconds : lastKeyFrame;
        longestWait = std::max(longestWait, packet.seconds - lastKeyFrame);
    }
    EXPECT_LT(longestWait, longestKeyFrameGapSeconds - 1e-6)
        << "a frame lies this many seconds after the key frame before it";
}

// The first video stream's entries that say how its pixels are colours.
std::map<std::string, std::string> probedStream(const std::string &file) {
    const ProcessResult probed = runProcess(
        FFPROBE_PATH, {"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                       "stream=pix_fmt,color_range,color_space,color_primaries,color_transfer",
                       "-of", "default=noprint_wrappers=1", file});
    EXPECT_EQ(probed.exitStatus, 0) << probed.err;
    std::map<std::string, std::string> entries;
    std::istringstream lines(probed.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        entries[line.substr(0, equals)] =
            equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return entries;
}

void expectColourTags(const std::map<std::string, std::string> &stream,
                      const ColourTags &expected) {
    const auto valueOf = [&stream](const std::string &name) {
        const auto entry = stream.find(name);
        return entry != stream.end() ? entry->second : "(none)";
    };
    const auto expectOneOf = [&valueOf](const char *name, const std::vector<std::string> &allowed) {
        const std::string value = valueOf(name);
        EXPECT_TRUE(allowed.empty() ||
                    std::find(allowed.begin(), allowed.end(), value) != allowed.end())
            << name << "=" << value;
    };
    EXPECT_EQ(valueOf("pix_fmt"), expected.pixelFormat);
    EXPECT_EQ(valueOf("color_range"), expected.range);
    expectOneOf("color_space", expected.matrices);
    expectOneOf("color_primaries", expected.primaries);
    expectOneOf("color_transfer", expected.transfers);
}

class FormatRecordingTest : public ReplayedRunTest,
                            public testing::WithParamInterface<FormatRun> {};

TEST_P(FormatRecordingTest, EveryFrameDecodesToTheScreenAtTheSameMoment) {
    const FormatRun &run = GetParam();
    ScratchFolder folder;
    const std::vector<std::string> argv = recorderWords(run.loop, run.output, run.demoWords);
    const ProcessOptions inFolder{.workingDirectory = folder.path(), .timeoutSeconds = 240};
    const ProcessResult result = runProcess(RECORDER_PATH, argv, inFolder);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{run.output});
    const std::string file = (folder.path() / run.output).string();

    std::string command;
    if (run.decoder == Decoder::Pillow) {
        command = std::string(PIL_PYTHON_PATH) + " " + SOURCE_DIR +
                  "/tests/helpers/decoded_frames.py " + file;
    } else {
        command = std::string(FFMPEG_PATH) + " -v error -i " + file +
                  " -f rawvideo -pix_fmt rgb24 -fps_mode passthrough -";
        const std::vector<ProbedPacket> packets = probedPackets(file);
        ASSERT_EQ(packets.size(), recordedRunFrames) << "frames in the file";
        int offBeat = 0;
        for (std::size_t k = 1; k < packets.size(); ++k) {
            offBeat += std::abs(packets[k].seconds - packets[k - 1].seconds -
                                frameDelayMs / 1000.0) > 1e-6;
        }
        EXPECT_EQ(offBeat, 0) << "50 frames a second";
        expectKeyFramesToSeekTo(packets);
        expectColourTags(probedStream(file), *run.colours);
    }
    DecodedStream decoded(command);
    if (run.decoder == Decoder::Pillow) {
        const bool webp = std::string(run.output).ends_with(".webp");
        const std::string expectedLoop = run.loop ? "0" : webp ? "1" : "-1";
        EXPECT_EQ(decoded.line(), "loop " + expectedLoop) << "0: over and over; 1 or none: once";
    }

    std::vector<std::uint32_t> frame(static_cast<std::size_t>(screenWidth * screenHeight));
    std::size_t flipsLeft = 0; // that the current decoded frame still covers
    std::size_t flips = 0;
    bool decoderEnded = false;
    std::vector<int> durationsMs; // of every decoded frame that says its own
    int wrongFrames = 0;
    FrameError worst = {0, 0};
    replay(run.demoWords, [&](SDL_Surface *screen, const std::vector<BlitRecord> &) {
        ++flips;
        while (flipsLeft == 0 && !decoderEnded) {
            // A frame of video lasts one flip; Pillow says how long.
            flipsLeft = 1;
            if (run.decoder == Decoder::Pillow) {
                const std::string line = decoded.line();
                const int durationMs =
                    startsWith(line, "duration ") ? std::stoi(line.substr(9)) : -1;
                durationsMs.push_back(durationMs);
                flipsLeft = static_cast<std::size_t>(std::max(durationMs, 0) / frameDelayMs);
            }
            decoderEnded = !decoded.next(frame);
            flipsLeft = decoderEnded ? 0 : flipsLeft;
        }
        if (flipsLeft == 0) {
            if (++wrongFrames <= 3) {
                ADD_FAILURE() << "no decoded frame for flip " << flips;
            }
            return;
        }
        --flipsLeft;
        const FrameError error = frameError(screenRgb(screen), frame);
        worst.largest = std::max(worst.largest, error.largest);
        worst.mean = std::max(worst.mean, error.mean);
        if ((error.largest > run.bound.largestChannelError ||
             error.mean > run.bound.meanChannelError) &&
            ++wrongFrames <= 3) {
            ADD_FAILURE() << "flip " << flips << " is off by up to " << error.largest << ", by "
                          << error.mean << " on average";
        }
    });
    EXPECT_EQ(flips, recordedRunFrames);
    EXPECT_EQ(wrongFrames, 0);
    EXPECT_EQ(flipsLeft, 0u) << "the last frame lasts longer than the run";
    EXPECT_FALSE(decoded.next(frame)) << "frames left over";
    EXPECT_EQ(decoded.close(), 0);
    for (const int durationMs : durationsMs) {
        EXPECT_TRUE(durationMs > 0 && durationMs % frameDelayMs == 0) << durationMs << " ms";
    }
    RecordProperty("largest_channel_error", worst.largest);
    RecordProperty("mean_channel_error", std::to_string(worst.mean));
    std::printf("%s: off by up to %d, %.4f on average at worst\n", run.name, worst.largest,
                worst.mean);
}

INSTANTIATE_TEST_SUITE_P(Runs, FormatRecordingTest, testing::ValuesIn(formatRuns()),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace
