// The recorder's GIF and WebP against what the best tools make of the same
// frames: gifsicle -O3 of the recorder's own GIF, img2webp -lossless of the
// exact frames (decoded from the recorder's lossless .mkv) and, where the GIF
// holds every frame exactly, gif2webp of that GIF. The recorder and the tools
// run alternately, round after round; each size is the same every round, each
// processor time (user and system) is the median of the rounds.
#include "process.h"
#include "test_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int defaultRounds = 3;
// Applies to each process on its own, not to a whole round or case.
constexpr int toolTimeoutSeconds = 900;
// Passed to img2webp alone, so it has to change together with the recorder's delay or the two WebP
// files no longer hold the same animation.
constexpr int frameDelayMs = 20; // the recorder's delay for every frame
const char *const gifsicle = "/usr/bin/gifsicle";
const char *const img2webp = "/usr/bin/img2webp";
const char *const gif2webp = "/usr/bin/gif2webp";
const char *const ffmpeg = "/usr/bin/ffmpeg";

// The results of one program over the rounds: bytes is overwritten by each run, while cpuSeconds
// gains one entry per successful run.
struct Measured {
    std::uintmax_t bytes = 0;
    std::vector<double> cpuSeconds;
};

// Takes a copy so that sorting leaves the caller's order alone. The list must not be empty. Three
// values give the one at index 1 after sorting; four give the mean of those at 1 and 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs words (words[0] the program) and adds its processor time and the size
// of output to into; false, with what it said, when it fails.
bool measure(const std::vector<std::string> &words, const fs::path &output, Measured &into) {
    const ProcessOptions options{.timeoutSeconds = toolTimeoutSeconds};
    const ProcessResult run = runProcess(words[0], words, options);
    // A zero exit status is not enough: file_size below throws when the file is missing.
    if (run.exitStatus != 0 || !fs::exists(output)) {
        std::printf("%s failed (exit status %d):\n%s%s", words[0].c_str(), run.exitStatus,
                    run.out.c_str(), run.err.c_str());
        return false;
    }
    into.cpuSeconds.push_back(run.cpuSeconds);
    into.bytes = fs::file_size(output);
    return true;
}

// Each frame's digest as ffmpeg decodes the file into RGB, in order.
std::vector<std::string> frameDigests(const fs::path &file) {
    // The fixed rgb24 format makes a palette GIF and the .mkv comparable, since the digests are
    // taken over the converted pixels.
    const std::vector<std::string> words{ffmpeg,        "-loglevel", "error", "-i",
                                         file.string(), "-pix_fmt",  "rgb24", "-f",
                                         "framemd5",    "-"};
    const ProcessResult run = runProcess(ffmpeg, words, {.timeoutSeconds = toolTimeoutSeconds});
    std::vector<std::string> digests;
    std::size_t start = 0;
    while (start < run.out.size()) {
        std::size_t end = run.out.find('\n', start);
        // A last line without a line feed ends where the output ends.
        end = end == std::string::npos ? run.out.size() : end;
        const std::string line = run.out.substr(start, end - start);
        // Lines starting with '#' are framemd5's header; in the others the digest is the field
        // after the last comma. Timestamps and sizes in the earlier fields are dropped, so that
        // only pixels are compared.
        if (!line.empty() && line[0] != '#') {
            digests.push_back(line.substr(line.rfind(',') + 1));
        }
        start = end + 1;
    }
    return run.exitStatus == 0 ? digests : std::vector<std::string>{};
}

struct TextCase {
    const char *name;
    std::vector<std::string> arguments; // after OUTPUT
};

// A comma goes before each digit that has a multiple of three digits left, itself included:
// 1234567 gets them at k = 1 (6 left) and k = 4 (3 left), giving 1,234,567. The k > 0 test keeps
// 123456 from starting with one.
std::string withThousands(std::uintmax_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[k];
    }
    return grouped;
}

// Both ratios are the recorder's figure over the tool's, so below 1 the recorder is smaller or
// faster. Each side needs at least one recorded time for median.
void printRow(const char *format, const Measured &ours, const char *tool, const Measured &theirs) {
    const double ourCpu = median(ours.cpuSeconds);
    const double theirCpu = median(theirs.cpuSeconds);
    std::printf("| %-4s | %11s B | %6.2f s | %-26s | %11s B | %6.2f s | %.3f | %.2f |\n", format,
                withThousands(ours.bytes).c_str(), ourCpu, tool,
                withThousands(theirs.bytes).c_str(), theirCpu,
                static_cast<double>(ours.bytes) / static_cast<double>(theirs.bytes),
                ourCpu / theirCpu);
}

// Prepares the exact frames once, then times the recorder and the tools in turn, and prints only
// when every step succeeded. It expects dir to hold nothing from another text.
bool report(const std::string &recorder, const TextCase &text, int rounds, const fs::path &dir) {
    // The output path is all that differs between the recorder's three command lines, so the file
    // name's extension is what tells the formats apart.
    const auto record = [&](const fs::path &output) {
        std::vector<std::string> words{recorder, output.string()};
        words.insert(words.end(), text.arguments.begin(), text.arguments.end());
        return words;
    };
    const fs::path gif = dir / "recorded.gif", webp = dir / "recorded.webp",
                   mkv = dir / "recorded.mkv", frames = dir / "frames";
    const fs::path optimised = dir / "gifsicle.gif", fromFrames = dir / "img2webp.webp",
                   fromGif = dir / "gif2webp.webp";
    Measured lossless;
    fs::create_directories(frames);
    // These two runs only prepare input, and the figures gathered in lossless are never printed.
    // ffmpeg numbers its images from 1, so 00001.png shows that at least one frame was decoded.
    if (!measure(record(mkv), mkv, lossless) ||
        !measure({ffmpeg, "-loglevel", "error", "-i", mkv.string(), "-pix_fmt", "rgb24",
                  (frames / "%05d.png").string()},
                 frames / "00001.png", lossless)) {
        return false;
    }
    std::vector<std::string> frameFiles;
    for (const fs::directory_entry &entry : fs::directory_iterator(frames)) {
        frameFiles.push_back(entry.path().string());
    }
    // Directory iteration has no set order. The zero-padded names sort as text in frame order,
    // 00002.png before 00010.png, up to 99999 frames.
    std::sort(frameFiles.begin(), frameFiles.end());
    std::vector<std::string> fromFramesWords{img2webp, "-lossless", "-d",
                                             std::to_string(frameDelayMs)};
    fromFramesWords.insert(fromFramesWords.end(), frameFiles.begin(), frameFiles.end());
    fromFramesWords.insert(fromFramesWords.end(), {"-o", fromFrames.string()});

    Measured ourGif, ourWebp, gifsicleGif, img2webpWebp, gif2webpWebp;
    // Recorded before the rounds because the exactness check needs a GIF; this run also counts as
    // round 0's, so three rounds still give three times.
    bool ok = measure(record(gif), gif, ourGif);
    const bool gifExact = ok && frameDigests(gif) == frameDigests(mkv);
    for (int round = 0; ok && round < rounds; ++round) {
        // The chain stops at the first failure. Its order matters: gifsicle and gif2webp read the
        // GIF recorded before them.
        ok = (round == 0 || measure(record(gif), gif, ourGif)) &&
             measure({gifsicle, "-O3", gif.string(), "-o", optimised.string()}, optimised,
                     gifsicleGif) &&
             measure(record(webp), webp, ourWebp) &&
             measure(fromFramesWords, fromFrames, img2webpWebp) &&
             (!gifExact || measure({gif2webp, "-quiet", gif.string(), "-o", fromGif.string()},
                                   fromGif, gif2webpWebp));
    }
    if (!ok) {
        return false;
    }
    std::printf("\n%s: %zu frames; the GIF %s every frame exactly\n\n", text.name,
                frameFiles.size(), gifExact ? "holds" : "does not hold");
    std::printf("| format | recorder | CPU | tool | tool's output | tool's CPU | size ratio | CPU "
                "ratio |\n|---|---|---|---|---|---|---|---|\n");
    printRow("GIF", ourGif, "gifsicle -O3 of that GIF", gifsicleGif);
    printRow("WebP", ourWebp, "img2webp -lossless", img2webpWebp);
    // Without an exact GIF, gif2webp never ran and its list of times is empty, which median cannot
    // take.
    if (gifExact) {
        printRow("WebP", ourWebp, "gif2webp of that GIF", gif2webpWebp);
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for a word that is not a number, which the check below turns into the usage
    // message and exit status 2.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : defaultRounds;
    const std::string recorder = argc > 2 ? argv[2] : RECORDER_PATH;
    if (rounds < 1 || argc > 3) {
        std::printf("usage: %s [ROUNDS [RECORDER]]\n", argv[0]);
        return 2;
    }
    const TextCase texts[] = {
        {"the default run", {}},
        {"a 60-point text wider than the screen (more than 256 colours a frame)",
         {ORVANTHE_FONT_NAME, "60", hardText("wider-than-the-screen-at-sixty")}},
    };
    std::printf("Recordings by %s against the tools' output of the same frames, %d rounds "
                "alternately; processor time, medians\n",
                recorder.c_str(), rounds);
    // The process id keeps the files of two simultaneous runs apart.
    const fs::path scratch =
        fs::temp_directory_path() / ("orvanthe-sizes-" + std::to_string(getpid()));
    bool ok = true;
    for (const TextCase &text : texts) {
        // Emptied before each text: report takes every file in the frames directory, so images
        // left by a longer recording would be added to the next one's WebP.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // report stands left of && so that the second text is still measured after the first has
        // failed.
        ok = report(recorder, text, rounds, scratch) && ok;
    }
    fs::remove_all(scratch);
    return ok ? 0 : 1;
}
