// The figures that the documents state, each compared by value with its one
// owner: the default run played here through the test binary's seams (its
// defaults, how many frames each phase plays, the pause after each frame),
// the screen's size, the signals' numbers, and the frame rate of a video
// the recorder writes, read back with ffprobe. A figure is found by the
// keyword or unit beside it ("the rise (150 frames)", "50 frames a second",
// "2/100 s"), not by the sentence around it: a sentence can be reworded
// freely, but every figure it keeps must be the owner's.
#include "demo/display.h"
#include "demo/rise.h"
#include "demo/settings.h"
#include "demo/wave.h"
#include "documents.h"
#include "process.h"
#include "scratch_folder.h"
#include "sdl_fixture.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iomanip>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Filled by position in playDefaultRun, so the order of the members matters. The phrases below
// read nothing else about the run.
struct RunFigures {
    DemoSettings defaults; // with no arguments
    int riseFrames;
    int waveFrames;
    // 0 stands for no pause seen yet; the test refuses to go on with it.
    Uint32 pauseMs; // after every frame
};

// The documents a reader reads: the README, docs/*.md and the manual pages.
std::vector<std::string> readDocuments() {
    std::vector<std::string> documents = markdownDocuments();
    documents.insert(documents.end(), {"man/orvanthe.6", "man/orvanthe-record.6"});
    return documents;
}

// A document's words as a reader sees them: a manual page's requests and
// special characters shown, Markdown's emphasis dropped, white space flowed.
std::string readerText(const std::string &document) {
    std::string text = readDocument(document);
    if (document.starts_with("man/")) {
        text = roffShown(text);
        for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"\\(mu", "×"}, {"\\(lq", "\""}, {"\\(rq", "\""}, {"\\(aq", "'"}, {"\\~", " "}}) {
            text = replaceAll(text, from, to);
        }
    }
    return flowed(replaceAll(text, "**", ""));
}

// One kind of figure: where a document states it (the pattern's groups are
// its values) and what its owner says they are.
struct Fact {
    const char *what;
    std::regex stated;
    std::vector<std::string> owned;
};

// Gives a std::string, so that a phrase can join it to string literals with +; a bare number added
// to a literal would move the pointer instead.
std::string count(long value) {
    return std::to_string(value);
}

std::string runSeconds(const RunFigures &run) {
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(2)
            << (run.riseFrames + run.waveFrames) * static_cast<double>(run.pauseMs) / 1000.0;
    return seconds.str();
}

// A count of frames is the rise's or the wave's where that word stands just
// before it, and otherwise, from 100 frames on, the whole run's.
void expectFrameCounts(const std::string &document, const std::string &text, const RunFigures &run,
                       std::map<std::string, int> &found) {
    const std::regex frames("(\\d[\\d,]*) frames\\b(?! a second)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), frames);
         match != std::sregex_iterator(); ++match) {
        const std::string value = replaceAll((*match)[1].str(), ",", "");
        const auto at = static_cast<std::size_t>(match->position());
        const std::size_t from = at >= 16 ? at - 16 : 0;
        const std::string before = text.substr(from, at - from);
        std::string what = "the whole run's frames";
        long owned = static_cast<long>(run.riseFrames) + run.waveFrames;
        if (before.find("rise") != std::string::npos) {
            what = "the rise's frames";
            owned = run.riseFrames;
        } else if (before.find("wave") != std::string::npos) {
            what = "the wave's frames";
            owned = run.waveFrames;
        } else if (value.size() < 3) {
            continue;
        }
        ++found[what];
        EXPECT_EQ(value, count(owned))
            << document << " gives " << what << " as " << value << ": \"" << match->str() << "\"";
    }
}

std::vector<Fact> factsOf(const RunFigures &run, const std::string &videoRate) {
    const std::string font = run.defaults.fontPath;
    std::vector<Fact> facts = {
        {"the pause after each frame",
         std::regex(
             "(\\d+) ms (?:a frame|pause)|paus(?:e|es|ing)(?: of| for| the full)? (\\d+) ms"),
         {count(run.pauseMs)}},
        {"a GIF frame's delay", std::regex("(\\d+)/100 s\\b"), {count(run.pauseMs / 10)}},
        {"the run's length",
         std::regex("(\\d+) × (\\d+) ms = (\\d+\\.\\d+) s\\b|lasts the run, (\\d+\\.\\d+) s\\b"),
         {count(run.riseFrames + run.waveFrames), count(run.pauseMs), runSeconds(run)}},
        {"the default run",
         std::regex("\"([^\"]*)\" in (?:the )?(?:font )?(?:file )?`([^`]+)` at (\\d+) points"),
         {run.defaults.text, font, count(run.defaults.pointSize)}},
        {"the default font's name", std::regex("`([^`/ ]+\\.ttf)`"), {font}},
        {"the screen's size",
         std::regex("\\b(\\d{3,4}) ?× ?(\\d{3,4})\\b"),
         {count(screenWidth), count(screenHeight)}},
        {"a shell's statuses for SIGINT, SIGTERM, SIGHUP and SIGQUIT",
         std::regex("\\b(1[2-5]\\d), (1[2-5]\\d), (1[2-5]\\d),? or (1[2-5]\\d)\\b"),
         {count(128 + SIGINT), count(128 + SIGTERM), count(128 + SIGHUP), count(128 + SIGQUIT)}},
    };
    if (!videoRate.empty()) {
        facts.push_back(
            {"a video's frame rate", std::regex("(\\d+) (?:frames a second|fps)\\b"), {videoRate}});
    }
    return facts;
}

// The groups of a match that took part in it.
std::vector<std::string> statedValues(const std::smatch &match) {
    std::vector<std::string> values;
    for (std::size_t group = 1; group < match.size(); ++group) {
        if (match[group].matched) {
            values.push_back(match[group].str());
        }
    }
    return values;
}

// The frame rate of a video the recorder writes, as ffprobe reads it back;
// empty where this build writes no video.
std::string recordedVideoRate() {
#if ORVANTHE_RECORD_VIDEO
    const ScratchFolder folder;
    const std::string video = (folder.path() / "empty.mkv").string();
    const ProcessResult recorded =
        runProcess(RECORDER_PATH, {"orvanthe-record", video, TEST_FONT_PATH, "35", ""});
    EXPECT_EQ(recorded.exitStatus, 0) << recorded.err;
    const ProcessResult probed =
        runProcess(FFPROBE_PATH, {"ffprobe", "-v", "error", "-select_streams", "v:0",
                                  "-show_entries", "stream=r_frame_rate", "-of", "csv=p=0", video});
    const std::string rate = probed.out.substr(0, probed.out.find_first_of("/\n"));
    EXPECT_FALSE(rate.empty()) << probed.err;
    return rate;
#else
    return "";
#endif
}

// Plays the run through the fixture's strip and display, then reads the figures off the events the
// fixture has recorded.
class DocumentedFigures : public SdlTest {
  protected:
    // The default run's phases, each frame's flip and pause recorded.
    RunFigures playDefaultRun() {
        // A writable array, since argv holds pointers to non-const char. As for main, a null
        // pointer ends the list.
        char programName[] = "orvanthe";
        char *argv[] = {programName, nullptr};
        const DemoSettings defaults = parseCommandLine(1, argv).settings;
        build(defaults.text);
        // The wave starts from the left edge at which the rise ends, so the rise has to be played
        // first.
        const Sint32 leftEdge = runRisePhase(strip_, display_);
        // Must be read before the wave adds its own frames to the same list. The wave's share is
        // then the difference, such as 562 - 150 = 412.
        const auto riseFrames = static_cast<int>(frames().size());
        runWavePhase(strip_, display_, leftEdge);
        RunFigures run = {defaults, riseFrames, static_cast<int>(frames().size()) - riseFrames, 0};
        for (const FrameEvent &event : frameEvents()) {
            if (event.kind == FrameEvent::Delay) {
                // The first pause is accepted as it is and each later one is compared with the one
                // before it. Pauses of 20, 20, 30 and 30 ms would thus be reported once, at the
                // change.
                EXPECT_TRUE(run.pauseMs == 0 || event.delayMs == run.pauseMs)
                    << "pauses of " << run.pauseMs << " and " << event.delayMs << " ms";
                run.pauseMs = event.delayMs;
            }
        }
        return run;
    }
};

TEST_F(DocumentedFigures, AreTheirOwnersFigures) {
    const RunFigures run = playDefaultRun();
    ASSERT_GT(run.riseFrames, 0);
    ASSERT_GT(run.waveFrames, 0);
    ASSERT_GT(run.pauseMs, 0u);
    const std::vector<Fact> facts = factsOf(run, recordedVideoRate());

    std::map<std::string, int> found;
    for (const std::string &document : readDocuments()) {
        if (!fs::exists(std::string(SOURCE_DIR) + "/" + document)) {
            continue;
        }
        const std::string text = readerText(document);
        expectFrameCounts(document, text, run, found);
        for (const Fact &fact : facts) {
            for (auto match = std::sregex_iterator(text.begin(), text.end(), fact.stated);
                 match != std::sregex_iterator(); ++match) {
                ++found[fact.what];
                const std::vector<std::string> values = statedValues(*match);
                // A shorter form states the last of the values.
                const auto stated =
                    static_cast<std::ptrdiff_t>(std::min(values.size(), fact.owned.size()));
                const std::vector<std::string> owned(fact.owned.end() - stated, fact.owned.end());
                EXPECT_EQ(values, owned)
                    << document << " states " << fact.what << " as \"" << match->str() << "\"";
            }
        }
    }
    // Each kind is stated somewhere, so that a reworded marker is noticed
    // rather than silently no longer checked.
    for (const Fact &fact : facts) {
        EXPECT_GT(found[fact.what], 0) << "no document states " << fact.what;
    }
    for (const char *what : {"the rise's frames", "the wave's frames", "the whole run's frames"}) {
        EXPECT_GT(found[what], 0) << "no document states " << what;
    }
}

// Other files that spell the default run out, as they spell it.
TEST_F(DocumentedFigures, CopiesOfTheDefaultsInOtherFilesAreTheProgramsOwn) {
    const RunFigures run = playDefaultRun();
    const std::string font = run.defaults.fontPath;
    const std::string text = run.defaults.text;
    const std::string size = count(run.defaults.pointSize);
    const std::string total = count(run.riseFrames + run.waveFrames);
    const std::pair<const char *, std::string> copies[] = {
        // The page's form starts with the default text and size, and the
        // page hands the program its default font by name.
        {"src/web/index.html", "aria-label=\"" + text + "\""},
        {"src/web/index.html", "id=\"text\" size=\"40\" value=\"" + text + "\""},
        {"src/web/index.html", "inputmode=\"numeric\" value=\"" + size + "\""},
        {"src/web/index.html", "const defaultFont = \"" + font + "\";"},
        {"tests/web/frames.html",
         "? [\"" + font + "\", query.has(\"size\") ? query.get(\"size\") : \"" + size +
             "\", query.has(\"text\") ? query.get(\"text\") : \"" + text + "\"]"},
        {"tools/check-arch", "glyph_words=(/check/src/build/probes/" + font + " " + size + " " +
                                 text + ") # the default run's"},
        {"debian/tests/record-as-user", "shown for " + count(run.pauseMs / 10) + "/100 s,"},
        {"debian/tests/record-as-user", "a GIF of " + total + " frames"},
        {"debian/tests/record-as-user", "run.gif\" " + total + " " + count(run.pauseMs / 10)},
    };
    for (const auto &[file, copy] : copies) {
        EXPECT_NE(flowedDocument(file).find(copy), std::string::npos)
            << file << " does not say \"" << copy << "\"";
    }
}

// The table of docs/design.md names every file of tools/ in its row: a new
// command or library there is described where a reader looks for it.
TEST(DocumentedTools, DesignTableNamesEveryFileOfTools) {
    const std::string design = readDocument("docs/design.md");
    const std::size_t rowStart = design.find("| `tools/` |");
    ASSERT_NE(rowStart, std::string::npos) << "docs/design.md has no row for tools/";
    const std::string row = design.substr(rowStart, design.find('\n', rowStart) - rowStart);
    for (const auto &entry : fs::directory_iterator(std::string(SOURCE_DIR) + "/tools")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name[0] != '.') {
            EXPECT_NE(row.find("`" + name + "`"), std::string::npos)
                << "docs/design.md's row for tools/ does not name " << name;
        }
    }
}

} // namespace
