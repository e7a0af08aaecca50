// The figures of a run that the documents and the web page state: the
// default font, size and text, how many frames each phase plays, the pause
// after each frame, and what a shell sees when a stop signal ends a program. They are measured
// here, on the default run played through the test binary's seams, and every
// document that states one must state what was measured.
#include "demo/rise.h"
#include "demo/settings.h"
#include "demo/wave.h"
#include "documents.h"
#include "sdl_fixture.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

// Filled by position in playDefaultRun, so the order of the members matters. The phrases below
// read nothing else about the run.
struct RunFigures {
    DemoSettings defaults; // with no arguments
    int riseFrames;
    int waveFrames;
    // 0 stands for no pause seen yet; the test refuses to go on with it.
    Uint32 pauseMs; // after every frame
};

// Gives a std::string, so that a phrase can join it to string literals with +; a bare number added
// to a literal would move the pointer instead.
std::string count(long value) {
    return std::to_string(value);
}

// With a rise of 150 frames and a wave of 412 this is "562".
std::string totalFrames(const RunFigures &run) {
    return count(run.riseFrames + run.waveFrames);
}

// A GIF's delays are in hundredths of a second.
std::string gifDelay(const RunFigures &run) {
    // Whole-number division: a pause of 20 ms gives "2/100 s", and one of 25 ms would give the
    // same, as the odd milliseconds are dropped.
    return count(run.pauseMs / 10) + "/100 s";
}

// Two decimals, fixed: 562 frames of 20 ms are 11240 ms, written "11.24". Without std::fixed the
// precision would count significant digits and the result would be "11".
std::string runSeconds(const RunFigures &run) {
    const double frames = run.riseFrames + run.waveFrames;
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(2) << frames * run.pauseMs / 1000.0;
    return seconds.str();
}

// What a shell reports for SIGINT, SIGTERM, SIGHUP and SIGQUIT, in the order
// that the documents name them.
std::string shellStatuses() {
    // Taken from the platform's signal numbers, not from the run. Where these are 2, 15, 1 and 3,
    // as on Linux, the text is "130, 143, 129 or 131".
    return count(128 + SIGINT) + ", " + count(128 + SIGTERM) + ", " + count(128 + SIGHUP) + " or " +
           count(128 + SIGQUIT);
}

// One phrase that one document must contain. A document that states several figures has several
// entries.
struct StatedFigure {
    const char *document;
    // A plain function pointer, to which a lambda converts only if it captures nothing. So the
    // table can be set up before anything is measured, and a phrase gets its figures only through
    // its argument.
    std::string (*phrase)(const RunFigures &run); // as the document words it
};

// Each phrase carries enough of the wording around a figure to pin down the statement: a bare
// "562" could match some unrelated number. The search is exact, so rewording such a sentence in a
// document means changing its entry here too.
const StatedFigure statedFigures[] = {
    {"README.md",
     [](const RunFigures &run) {
         return "shows \"" + std::string(run.defaults.text) + "\" in the font file `" +
                run.defaults.fontPath + "` at " + count(run.defaults.pointSize) + " points";
     }},
    {"docs/behaviour.md",
     [](const RunFigures &run) {
         return "the font file `" + std::string(run.defaults.fontPath) + "` at " +
                count(run.defaults.pointSize) + " points, the text \"" + run.defaults.text + "\"";
     }},
    {"man/orvanthe.6",
     [](const RunFigures &run) {
         // This matches the man page's source, not its rendered text: \(lq and \(rq are roff's
         // quotation marks, .I sets the font name in italics and \% keeps it from being
         // hyphenated.
         return "shows \\(lq" + std::string(run.defaults.text) + "\\(rq in the font file .I \\%" +
                run.defaults.fontPath + " at " + count(run.defaults.pointSize) + " points";
     }},
    {"man/orvanthe.6",
     [](const RunFigures &run) { return "The rise (" + count(run.riseFrames) + " frames)"; }},
    {"man/orvanthe.6",
     [](const RunFigures &run) { return "The wave (" + count(run.waveFrames) + " frames)"; }},
    {"man/orvanthe.6", [](const RunFigures &) { return "a shell sees " + shellStatuses() + "."; }},
    {"man/orvanthe-record.6",
     [](const RunFigures &run) { return "with " + totalFrames(run) + " frames"; }},
    {"man/orvanthe-record.6",
     [](const RunFigures &run) {
         return "the " + count(run.pauseMs) + " ms pause after it that frame's delay (" +
                count(run.pauseMs) + " ms)";
     }},
    {"docs/behaviour.md",
     [](const RunFigures &run) { return "**The rise** (" + count(run.riseFrames) + " frames)"; }},
    {"docs/behaviour.md",
     [](const RunFigures &run) { return "**The wave** (" + count(run.waveFrames) + " frames)"; }},
    {"docs/behaviour.md",
     [](const RunFigures &run) { return "pauses " + count(run.pauseMs) + " ms"; }},
    {"docs/behaviour.md",
     [](const RunFigures &run) {
         // The total is worked out from the measured figures, so a changed pause or frame count
         // makes both sides of the equation stale at once: "562 × 20 ms = 11.24 s" for a pause of
         // 20 ms.
         return totalFrames(run) + " × " + count(run.pauseMs) + " ms = " + runSeconds(run) + " s";
     }},
    {"docs/behaviour.md",
     [](const RunFigures &) { return "a shell sees " + shellStatuses() + "."; }},
    {"docs/recorder.md",
     [](const RunFigures &run) { return "its delay (" + count(run.pauseMs) + " ms)"; }},
    {"docs/packaging.md",
     [](const RunFigures &run) {
         return "a GIF of " + totalFrames(run) + " frames of " + gifDelay(run) + " each";
     }},
    {"README.md", [](const RunFigures &run) { return gifDelay(run) + " a frame"; }},
    {"README.md", [](const RunFigures &) { return "a shell sees " + shellStatuses() + "."; }},
    {"README.md",
     [](const RunFigures &run) { return "animated GIF, " + gifDelay(run) + " a frame"; }},
    {"README.md",
     [](const RunFigures &run) { return "lossless, " + count(run.pauseMs) + " ms a frame"; }},
    {"README.md",
     [](const RunFigures &run) {
         return "the default font `" + std::string(run.defaults.fontPath) + "` with its licence";
     }},
    {"README.md",
     [](const RunFigures &run) {
         return "under the name `" + std::string(run.defaults.fontPath) + "`";
     }},
    {"README.md",
     [](const RunFigures &run) {
         return "or replace `" + std::string(run.defaults.fontPath) + "` beside the program";
     }},
    {"man/orvanthe.6",
     [](const RunFigures &run) {
         return "Every frame ends with a pause of " + count(run.pauseMs) + " ms";
     }},
    {"man/orvanthe-record.6",
     [](const RunFigures &run) {
         return totalFrames(run) + " frames and lasts the run, " + runSeconds(run) + " s";
     }},
    {"man/orvanthe-record.6",
     [](const RunFigures &run) { return "An animated GIF, " + gifDelay(run) + " a frame"; }},
    {"docs/recorder.md",
     [](const RunFigures &run) {
         // Only the frame count is measured here; the picture size is fixed wording.
         return "The GIF is 800 × 600 with " + totalFrames(run) + " frames";
     }},
    {"docs/web.md",
     [](const RunFigures &run) {
         return "the program finds as `" + std::string(run.defaults.fontPath) + "`";
     }},
    {"docs/web.md",
     [](const RunFigures &run) {
         return "starts it as `orvanthe " + std::string(run.defaults.fontPath) + " SIZE TEXT`";
     }},
    {"docs/web.md",
     [](const RunFigures &run) { return "a frame every " + count(run.pauseMs) + " ms"; }},
    {"docs/windows.md",
     [](const RunFigures &run) {
         return "| `" + std::string(run.defaults.fontPath) +
                "` | the default font under its default name";
     }},
    // The page's form starts with the default text and size, and the page
    // hands the program its default font by name.
    {"src/web/index.html",
     [](const RunFigures &run) { return "aria-label=\"" + std::string(run.defaults.text) + "\""; }},
    {"src/web/index.html",
     [](const RunFigures &run) {
         // Markup is matched as written, so the order of the attributes and the spaces between
         // them count as well as the value.
         return "id=\"text\" size=\"40\" value=\"" + std::string(run.defaults.text) + "\"";
     }},
    {"src/web/index.html",
     [](const RunFigures &run) {
         return "inputmode=\"numeric\" value=\"" + count(run.defaults.pointSize) + "\"";
     }},
    {"src/web/index.html",
     [](const RunFigures &run) {
         return "const defaultFont = \"" + std::string(run.defaults.fontPath) + "\";";
     }},
    {"docs/performance.md",
     [](const RunFigures &run) {
         // The parenthesis stays open because the document's sentence runs on after the phrase.
         return "plays the rise and the wave (" + totalFrames(run) + " frames of draw every glyph";
     }},
    {"docs/performance.md",
     [](const RunFigures &run) {
         return count(run.defaults.pointSize) + " points: `default` (\"" + run.defaults.text +
                "\")";
     }},
    {"docs/performance.md",
     [](const RunFigures &run) {
         return "nothing but " + totalFrames(run) + " times `SDL_Flip` then `SDL_Delay(" +
                count(run.pauseMs) + ")`";
     }},
    // The default run as the browser test's frames page and the other
    // architectures' check spell it out.
    {"tests/web/frames.html",
     [](const RunFigures &run) {
         return "? [\"" + std::string(run.defaults.fontPath) +
                "\", query.has(\"size\") ? query.get(\"size\") : \"" +
                count(run.defaults.pointSize) +
                "\", query.has(\"text\") ? query.get(\"text\") : \"" + run.defaults.text + "\"]";
     }},
    {"tools/check-arch",
     [](const RunFigures &run) {
         // The text stands unquoted in a shell array, where a default text with a space in it
         // would become two elements.
         return "glyph_words=(/check/src/build/probes/" + std::string(run.defaults.fontPath) + " " +
                count(run.defaults.pointSize) + " " + run.defaults.text + ") # the default run's";
     }},
    {"debian/tests/record-as-user",
     [](const RunFigures &run) { return "shown for " + gifDelay(run) + ","; }},
    {"debian/tests/record-as-user",
     [](const RunFigures &run) { return "a GIF of " + totalFrames(run) + " frames"; }},
    {"debian/tests/record-as-user",
     [](const RunFigures &run) {
         // Two bare arguments, the frame count and the delay in hundredths of a second: "562 2"
         // for a pause of 20 ms.
         return "run.gif\" " + totalFrames(run) + " " + count(run.pauseMs / 10);
     }},
};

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

TEST_F(DocumentedFigures, AreThoseOfTheDefaultRun) {
    const RunFigures run = playDefaultRun();
    // Without frames or a pause every phrase built from them would be wrong, so the test stops
    // here instead of blaming the documents.
    ASSERT_GT(run.riseFrames, 0);
    ASSERT_GT(run.waveFrames, 0);
    ASSERT_GT(run.pauseMs, 0u);

    for (const StatedFigure &figure : statedFigures) {
        const std::string phrase = figure.phrase(run);
        // EXPECT rather than ASSERT, so that one run lists every phrase that is missing.
        EXPECT_NE(flowedDocument(figure.document).find(phrase), std::string::npos)
            << figure.document << " does not say \"" << phrase << "\"";
    }
}

// The table of docs/design.md names every file of tools/ in its row: a new
// command or library there is described where a reader looks for it.
TEST(DocumentedTools, DesignTableNamesEveryFileOfTools) {
    // Read with its line breaks, because the end of the line marks the end of the table row.
    const std::string design = readDocument("docs/design.md");
    const std::size_t rowStart = design.find("| `tools/` |");
    ASSERT_NE(rowStart, std::string::npos) << "docs/design.md has no row for tools/";
    // If the row is the last line and has no newline, find returns npos; the length is then huge
    // and substr cuts it to the end of the text.
    const std::string row = design.substr(rowStart, design.find('\n', rowStart) - rowStart);
    // Looks at the top level of the directory only. Subdirectories and names that start with a dot
    // need no mention.
    for (const auto &entry :
         std::filesystem::directory_iterator(std::string(SOURCE_DIR) + "/tools")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name[0] != '.') {
            // The backticks make the whole name count: a file named check would not pass because
            // the row has `check-arch`.
            EXPECT_NE(row.find("`" + name + "`"), std::string::npos)
                << "docs/design.md's row for tools/ does not name " << name;
        }
    }
}

} // namespace
