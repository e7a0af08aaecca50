// The exit statuses, messages and command lines that the documents give,
// against what the programs do. Each outcome below is first brought about by
// running a program; each manual page must then list exactly its program's,
// and every other document that names an outcome (in a table of statuses or
// as "`message`, status") must name one of these.
#include "documents.h"
#include "process.h"
#include "test_text.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// A status ("255", or "128+N" for an end by signal N) and the message's
// fixed text as documented, placeholders in capitals (PROGRAM, N, OUTPUT),
// the reason that follows left out. Empty for no message of its own.
using Outcome = std::pair<std::string, std::string>;
using Outcomes = std::set<Outcome>;

const std::string signalStatus = "128+N";

struct ProvokedOutcome {
    Outcome outcome;
    bool recorder;
    std::vector<std::string> argv;
    std::string plantedFailure; // made to fail in the run
    bool fromVanishedFolder;
    std::string stopAtBlit; // SIGTERM from inside this blit
};

const char *const noFont = "no-such-font.ttf";

const ProvokedOutcome provokedOutcomes[] = {
    {{"0", ""}, false, {"orvanthe"}, "", false, ""},
    {{"255", "The correct syntax is: PROGRAM font dimension string"},
     false,
     {"PROGRAM", "x"},
     "",
     false,
     ""},
    {{"255", "The second argument must be an int"},
     false,
     {"p", noFont, "abc", "x"},
     "",
     false,
     ""},
    {{"255", "SDL_Init error:"}, false, {"orvanthe"}, "SDL_Init", false, ""},
    {{"255", "SDL_SetVideoMode error:"}, false, {"orvanthe"}, "SDL_SetVideoMode", false, ""},
    {{"255", "TTF_Init error:"}, false, {"orvanthe"}, "TTF_Init", false, ""},
    {{"255", "TTF_OpenFont error:"}, false, {"orvanthe"}, "TTF_OpenFont", false, ""},
    {{"255", "malloc error: no memory for a strip of N glyphs"},
     false,
     {"orvanthe"},
     "malloc",
     false,
     ""},
    {{"20", "orvanthe: cannot enter the program's directory:"}, false, {"orvanthe"}, "", true, ""},
    {{signalStatus, ""}, false, {"orvanthe"}, "", false, "1"},
    {{"0", ""}, true, {"orvanthe-record", "out.gif"}, "", false, ""},
    {{"2", "Usage: orvanthe-record [--loop] OUTPUT [FONT SIZE TEXT]"},
     true,
     {"orvanthe-record"},
     "",
     false,
     ""},
    {{"1", "orvanthe-record: cannot write OUTPUT:"},
     true,
     {"orvanthe-record", "no-such-folder/out.gif"},
     "",
     false,
     ""},
    {{"1", "orvanthe-record: cannot encode OUTPUT:"},
     true,
     {"orvanthe-record", "out.gif"},
     "EGifPutImageDesc",
     false,
     ""},
    // The demo's own message, which the table of the demo holds.
    {{"255", ""}, true, {"orvanthe-record", "out.gif", noFont, "35", "x"}, "", false, ""},
    {{"20", "orvanthe-record: cannot enter the program's directory:"},
     true,
     {"orvanthe-record", "out.gif"},
     "",
     true,
     ""},
    {{signalStatus, ""}, true, {"orvanthe-record", "out.gif"}, "", false, "1"},
};

Outcomes knownOutcomes(bool recorder) {
    Outcomes outcomes;
    for (const ProvokedOutcome &provoked : provokedOutcomes) {
        if (provoked.recorder == recorder) {
            outcomes.insert(provoked.outcome);
        }
    }
    return outcomes;
}

Outcomes numberedOnly(Outcomes outcomes) {
    std::erase_if(outcomes, [](const Outcome &o) { return o.first == signalStatus; });
    return outcomes;
}

class ProvokedOutcomeTest : public testing::TestWithParam<ProvokedOutcome> {};

std::string nameOf(const ProvokedOutcome &provoked) {
    std::string name = std::string(provoked.recorder ? "Recorder" : "Demo") + "Status" +
                       (provoked.outcome.first == signalStatus ? "Signal" : provoked.outcome.first);
    const std::string &message = provoked.outcome.second;
    for (std::size_t k = 0; k < message.size(); ++k) {
        // The message's words run together, each capitalised.
        if (std::isalnum(static_cast<unsigned char>(message[k]))) {
            const bool wordStart = k == 0 || message[k - 1] == ' ';
            name += wordStart ? static_cast<char>(std::toupper(message[k])) : message[k];
        }
    }
    return name;
}

void PrintTo(const ProvokedOutcome &provoked, std::ostream *out) {
    *out << nameOf(provoked);
}

// Runs the program as provoked says; output is the file it was told to
// write, if any, removed again.
ProcessResult provoke(const ProvokedOutcome &provoked, std::vector<std::string> &argv,
                      std::string &output) {
    ProcessOptions options;
    options.workingDirectory = "/tmp";
    if (!provoked.plantedFailure.empty()) {
        options.setEnvironment.push_back("ORVANTHE_FAIL=" + provoked.plantedFailure);
    }
    if (!provoked.stopAtBlit.empty()) {
        options.setEnvironment.push_back("ORVANTHE_STOP_AT_BLIT=" + provoked.stopAtBlit);
    }
    const std::string program = provoked.recorder ? PLANTED_RECORDER_PATH : PLANTED_PROGRAM_PATH;
    argv = provoked.argv;
    if (provoked.recorder && argv.size() > 1) {
        // A file of its own for each run, removed again by a complete one.
        output = "/tmp/orvanthe-documented-" + std::to_string(getpid()) + "-" + argv[1];
        argv[1] = output;
    }
    const ProcessResult result = provoked.fromVanishedFolder
                                     ? runFromVanishedFolder(program, argv, options)
                                     : runProcess(program, argv, options);
    if (!output.empty()) {
        std::remove(output.c_str());
    }
    return result;
}

TEST_P(ProvokedOutcomeTest, TheProgramEndsAsDocumented) {
    const ProvokedOutcome &provoked = GetParam();
    if (provoked.fromVanishedFolder && underUserModeEmulation()) {
        GTEST_SKIP() << "an emulator gives the program its path from the name it was run by";
    }
    std::vector<std::string> argv;
    std::string output;
    const ProcessResult result = provoke(provoked, argv, output);

    const auto &[status, message] = provoked.outcome;
    if (status == signalStatus) {
        EXPECT_EQ(result.signal, SIGTERM);
        return; // what the seam notes on standard error is no message
    }
    EXPECT_EQ(std::to_string(result.exitStatus), status);
    // Where the message goes: the recorder's own on standard error, all the
    // demo's on standard output but the one of status 20.
    const bool onError = status == "20" || (provoked.recorder && status != "255");
    const std::string &shown = onError ? result.err : result.out;
    std::string expected = replaceAll(message, "PROGRAM", argv.empty() ? "" : argv[0]);
    expected = replaceAll(expected, "OUTPUT:", output + ":");
    if (message.find(" N ") != std::string::npos) {
        expected = replaceAll(expected, " N ", " 8 ");
    }
    if (message.empty() && status != "255") {
        EXPECT_EQ(shown, "");
    } else {
        EXPECT_TRUE(startsWith(shown, expected)) << "'" << shown << "' for '" << expected << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ProvokedOutcomeTest, testing::ValuesIn(provokedOutcomes),
                         [](const auto &named) { return nameOf(named.param); });

// Reading the documents.

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    return text;
}

// A message as documented, without the reason or ellipsis that ends it.
std::string messageText(std::string text) {
    text = trimmed(text);
    for (const std::string ending : {"...", "reason"}) {
        if (text.size() >= ending.size() &&
            text.compare(text.size() - ending.size(), ending.size(), ending) == 0) {
            text = trimmed(text.substr(0, text.size() - ending.size()));
        }
    }
    return text;
}

// The README, docs/*.md and the maintainer's files that the tree holds.
std::vector<std::string> existingMarkdownDocuments() {
    std::vector<std::string> documents = markdownDocuments();
    std::erase_if(documents, [](const std::string &document) {
        return !std::filesystem::exists(std::string(SOURCE_DIR) + "/" + document);
    });
    return documents;
}

// The rows of every Markdown table whose first column is the exit status,
// one set of outcomes a table.
std::vector<Outcomes> statusTables(const std::string &text) {
    std::vector<Outcomes> tables;
    bool inTable = false;
    for (const std::string &line : linesOf(text)) {
        if (!startsWith(line, "|")) {
            inTable = false;
            continue;
        }
        if (startsWith(line, "| exit status") || startsWith(line, "| status")) {
            inTable = true;
            tables.emplace_back();
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            cells.push_back(trimmed(cell));
        }
        if (!inTable || cells.size() < 2 ||
            !std::isdigit(static_cast<unsigned char>(cells[0][0]))) {
            continue;
        }
        std::string status = cells[0].substr(0, cells[0].find_first_not_of("0123456789"));
        if (startsWith(cells[0], "128 + N")) {
            status = signalStatus;
        }
        const std::string &said = cells.back();
        const std::size_t open = said.find('`');
        const std::string message =
            open == std::string::npos
                ? ""
                : messageText(said.substr(open + 1, said.find('`', open + 1) - open - 1));
        tables.back().insert({status, message});
    }
    return tables;
}

std::string plainRoff(std::string line) {
    for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{{"\\fI", ""},
                                                                                   {"\\fB", ""},
                                                                                   {"\\fR", ""},
                                                                                   {"\\fP", ""},
                                                                                   {"\\-", "-"},
                                                                                   {"\\(aq", "'"},
                                                                                   {"\\%", ""}}) {
        line = replaceAll(line, from, to);
    }
    return line;
}

// The numbered statuses of a manual page's EXIT STATUS section: each tagged
// paragraph's status, with the messages of its examples.
Outcomes manPageStatuses(const std::string &page) {
    Outcomes outcomes;
    bool inSection = false;
    bool tagNext = false;
    bool inExample = false;
    bool statusHasMessage = true;
    std::string status;
    const auto closeStatus = [&] {
        if (!status.empty() && !statusHasMessage) {
            outcomes.insert({status, ""});
        }
        status.clear();
    };
    for (const std::string &line : linesOf(page)) {
        if (startsWith(line, ".SH")) {
            closeStatus();
            inSection = line == ".SH \"EXIT STATUS\"";
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (tagNext) {
            tagNext = false;
            closeStatus();
            status = trimmed(plainRoff(line.substr(line.find(' ') + 1)));
            statusHasMessage = false;
        } else if (line == ".TP") {
            tagNext = true;
        } else if (line == ".PP") {
            closeStatus();
        } else if (line == ".EX") {
            inExample = true;
        } else if (line == ".EE") {
            inExample = false;
        } else if (inExample && !status.empty()) {
            outcomes.insert({status, messageText(plainRoff(line))});
            statusHasMessage = true;
        }
    }
    closeStatus();
    return outcomes;
}

// Every "`message`, status" and "`message` and ends with status".
Outcomes mentionedOutcomes(const std::string &text) {
    Outcomes outcomes;
    const std::regex mention("`([^`]+)`(?:, | and ends with )([0-9]+)\\b");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), mention);
         match != std::sregex_iterator(); ++match) {
        outcomes.insert({(*match)[2].str(), messageText((*match)[1].str())});
    }
    return outcomes;
}

std::string listed(const Outcomes &outcomes) {
    std::string text;
    for (const auto &[status, message] : outcomes) {
        text += "\n  " + status + ": '" + message + "'";
    }
    return text;
}

void expectSame(const Outcomes &documented, const Outcomes &known, const std::string &where) {
    EXPECT_EQ(documented, known) << where << " lists:" << listed(documented)
                                 << "\nthe programs do:" << listed(known);
}

// A table of statuses is one program's: every row of it an outcome of the
// demo, or every row one of the recorder.
TEST(DocumentedOutcomes, StatusTablesListOnlyWhatAProgramDoes) {
    const Outcomes demo = knownOutcomes(false);
    const Outcomes recorder = knownOutcomes(true);
    const auto within = [](const Outcomes &rows, const Outcomes &known) {
        return std::includes(known.begin(), known.end(), rows.begin(), rows.end());
    };
    for (const std::string &document : existingMarkdownDocuments()) {
        for (const Outcomes &table : statusTables(readDocument(document))) {
            EXPECT_TRUE(within(table, demo) || within(table, recorder))
                << document << " has a table of statuses that lists:" << listed(table)
                << "\nthe demo does:" << listed(demo) << "\nthe recorder does:" << listed(recorder);
        }
    }
}

TEST(DocumentedOutcomes, ManualPagesListWhatTheProgramsDo) {
    expectSame(manPageStatuses(readDocument("man/orvanthe.6")), numberedOnly(knownOutcomes(false)),
               "orvanthe(6)");
    expectSame(manPageStatuses(readDocument("man/orvanthe-record.6")),
               numberedOnly(knownOutcomes(true)), "orvanthe-record(6)");
}

std::string firstWord(const std::string &text) {
    return text.substr(0, text.find(' '));
}

// A mention whose text starts as one of the programs' messages does is one
// of their outcomes.
TEST(DocumentedOutcomes, DocumentsNameOnlyWhatTheProgramsDo) {
    Outcomes known = knownOutcomes(false);
    known.merge(knownOutcomes(true));
    std::set<std::string> messageStarts;
    for (const auto &[status, message] : known) {
        if (!message.empty()) {
            messageStarts.insert(firstWord(message));
        }
    }
    EXPECT_FALSE(mentionedOutcomes(flowedDocument("docs/behaviour.md")).empty());
    for (const std::string &document : existingMarkdownDocuments()) {
        for (const Outcome &outcome : mentionedOutcomes(flowedDocument(document))) {
            if (messageStarts.count(firstWord(outcome.second)) == 0) {
                continue;
            }
            EXPECT_TRUE(known.count(outcome) == 1)
                << document << ": " << outcome.first << ": '" << outcome.second << "'";
        }
    }
}

// The demo opens its window before its font, as a screen that cannot be
// opened shows: its failure is reported even when the font is missing too.
// The demo's page and docs/behaviour.md say so, and no document says otherwise.
TEST(DocumentedOutcomes, DocumentsOpenTheFontWhereTheDemoDoes) {
    ProcessOptions options;
    options.workingDirectory = "/tmp";
    options.setEnvironment.push_back("ORVANTHE_FAIL=SDL_SetVideoMode");
    const ProcessResult result =
        runProcess(PLANTED_PROGRAM_PATH, {"orvanthe", noFont, "35", "x"}, options);
    const bool windowFirst = startsWith(result.out, "SDL_SetVideoMode error:");
    ASSERT_TRUE(windowFirst || startsWith(result.out, "TTF_OpenFont error:")) << result.out;
    const std::string said = windowFirst ? "after the window" : "before the window";
    const std::string unsaid = windowFirst ? "before the window" : "after the window";

    for (const char *document : {"docs/behaviour.md", "man/orvanthe.6"}) {
        EXPECT_NE(flowedDocument(document).find(said), std::string::npos)
            << document << " does not say " << said;
    }
    std::vector<std::string> documents = existingMarkdownDocuments();
    documents.push_back("man/orvanthe.6");
    for (const std::string &document : documents) {
        EXPECT_EQ(flowedDocument(document).find(unsaid), std::string::npos)
            << document << " says " << unsaid;
    }
}

// Where each program's messages go, as its runs show it: the stream that
// most of its messages go to, and the statuses whose message goes to the
// other.
struct StreamRule {
    std::string usual;
    std::string other;
    std::string exceptions; // statuses, ", " between them
};

const char *const standardOutput = "standard output";
const char *const standardError = "standard error";

StreamRule observedStreamRule(bool recorder) {
    std::map<std::string, std::set<std::string>> statusesByStream;
    for (const ProvokedOutcome &provoked : provokedOutcomes) {
        const std::string &status = provoked.outcome.first;
        if (provoked.recorder != recorder || status == "0" || status == signalStatus) {
            continue;
        }
        std::vector<std::string> argv;
        std::string output;
        const ProcessResult result = provoke(provoked, argv, output);
        // The messages of a complete or stopped run are none; every other
        // outcome writes its message to exactly one stream.
        EXPECT_NE(result.out.empty(), result.err.empty()) << nameOf(provoked);
        statusesByStream[result.out.empty() ? standardError : standardOutput].insert(status);
    }
    const bool outputUsual =
        statusesByStream[standardOutput].size() >= statusesByStream[standardError].size();
    StreamRule rule = {outputUsual ? standardOutput : standardError,
                       outputUsual ? standardError : standardOutput, ""};
    for (const std::string &status : statusesByStream[rule.other]) {
        rule.exceptions += (rule.exceptions.empty() ? "" : ", ") + status;
    }
    return rule;
}

std::string quotedForShell(const std::string &text) {
    return "\"" + text + "\"";
}

// The words a usage message gives from the program's name on, without the
// line feed.
std::string usageFrom(const std::string &message, const std::string &program) {
    const std::size_t at = message.find(program + " ");
    EXPECT_NE(at, std::string::npos) << "'" << message << "' names no " << program;
    return trimmed(message.substr(at == std::string::npos ? 0 : at));
}

// What the package's test of bad command lines expects: the status, then
// standard output and standard error whole, as it quotes them.
std::string badCommandLineExpectation(const ProcessResult &result) {
    return std::to_string(result.exitStatus) + " \\ " + quotedForShell(trimmed(result.out)) + " " +
           quotedForShell(trimmed(result.err));
}

TEST(DocumentedStreams, AreWhereTheProgramsWriteTheirMessages) {
    if (underUserModeEmulation()) {
        GTEST_SKIP() << "status 20 needs a program whose folder is gone, and a user-mode emulator "
                        "gives the program its path from the name it was run by";
    }
    const StreamRule demo = observedStreamRule(false);
    const StreamRule recorder = observedStreamRule(true);
    const ProcessResult demoUsage = runProcess(PROGRAM_PATH, {"orvanthe", "one"});
    const ProcessResult recorderUsage = runProcess(RECORDER_PATH, {"orvanthe-record"});
    const auto streamOf = [](const ProcessResult &result) {
        return result.out.empty() ? standardError : standardOutput;
    };

    // "... goes to standard output, except the one for status 20": the
    // stream named last before "except", and the statuses after it.
    const std::regex rule(
        "(standard output|standard error)(?:(?!standard )[^.]){0,60}?,? except\\b[^.]{0,60}?"
        "\\bstatus(?:es)? ([0-9]+(?:(?:, | and | or )[0-9]+)*)");
    const std::pair<const char *, const StreamRule *> pages[] = {
        {"man/orvanthe.6", &demo},
        {"man/orvanthe-record.6", &recorder},
        {"docs/behaviour.md", &demo},
        {"docs/recorder.md", &recorder}};
    for (const auto &[document, known] : pages) {
        const std::string text = flowed(roffShown(readDocument(document)));
        int stated = 0;
        for (auto match = std::sregex_iterator(text.begin(), text.end(), rule);
             match != std::sregex_iterator(); ++match, ++stated) {
            EXPECT_EQ((*match)[1].str() + ", except " + (*match)[2].str(),
                      known->usual + ", except " + known->exceptions)
                << document << " says \"" << match->str() << "\"";
        }
        EXPECT_TRUE(stated > 0 || !startsWith(document, "man/"))
            << document << " does not say where the messages go";
    }
    for (const ProcessResult *usage : {&demoUsage, &recorderUsage}) {
        const std::string expectation = badCommandLineExpectation(*usage);
        EXPECT_NE(flowedDocument("debian/tests/bad-command-lines").find(expectation),
                  std::string::npos)
            << "debian/tests/bad-command-lines does not expect \"" << expectation << "\"";
    }
    EXPECT_NE(streamOf(demoUsage), streamOf(recorderUsage));
}

// The command lines that a document gives as code: its indented lines and
// those of its fenced blocks, each without the comment after it.
std::vector<std::string> codeLines(const std::string &text) {
    std::vector<std::string> lines;
    bool fenced = false;
    for (const std::string &line : linesOf(text)) {
        if (startsWith(line, "```")) {
            fenced = !fenced;
        } else if (fenced || startsWith(line, "    ")) {
            lines.push_back(trimmed(line.substr(0, line.find(" #"))));
        }
    }
    return lines;
}

// The lines of a manual page's SYNOPSIS as man shows them.
std::vector<std::string> manSynopsis(const std::string &page) {
    std::vector<std::string> synopsis(1);
    bool inSection = false;
    for (const std::string &line : linesOf(roffShown(page))) {
        if (startsWith(line, ".SH")) {
            inSection = line == ".SH SYNOPSIS";
        } else if (inSection && line == ".br") {
            synopsis.emplace_back();
        } else if (inSection) {
            synopsis.back() += (synopsis.back().empty() ? "" : " ") + line;
        }
    }
    return synopsis;
}

// The demo's two forms are its name alone and the words of its usage
// message; the README names its arguments as the recorder's usage does.
// The recorder's synopsis is its usage line, and tools/record-demo takes
// the same arguments.
TEST(DocumentedSynopses, AreTheProgramsUsageLines) {
    const std::string demo =
        usageFrom(runProcess(PROGRAM_PATH, {"orvanthe", "one"}).out, "orvanthe");
    const std::string recorder =
        usageFrom(runProcess(RECORDER_PATH, {"orvanthe-record"}).err, "orvanthe-record");
    const std::string recordDemo =
        usageFrom(runProcess(SOURCE_DIR "/tools/record-demo", {"record-demo", "--help"}).out,
                  "tools/record-demo");
    const std::string recorderArguments = recorder.substr(recorder.find(' ') + 1);
    const std::string demoArguments =
        recorder.substr(recorder.rfind('[') + 1, recorder.rfind(']') - recorder.rfind('[') - 1);
    // The web page's recorder is built for the browser alone: its usage line
    // is read from its source.
    std::smatch webUsage;
    const std::string webRecorder = readDocument("src/web/record_main.cpp");
    ASSERT_TRUE(std::regex_search(
        webRecorder, webUsage, std::regex("usageLine = \"Usage: orvanthe-record ([^\"]*)\\\\n\"")));

    EXPECT_EQ(recordDemo, "tools/record-demo " + recorderArguments);
    // A command line a document gives with the arguments' names in capitals
    // is one of the programs' forms; the README gives each program's.
    const std::set<std::string> forms = {"orvanthe",
                                         "orvanthe " + demoArguments,
                                         "orvanthe [" + demoArguments + "]",
                                         "tools/run-demo [" + demoArguments + "]",
                                         "tools/run-demo " + demoArguments,
                                         recorder,
                                         recordDemo};
    const std::regex placeholder("\\b(FONT|SIZE|TEXT|OUTPUT)\\b");
    const std::regex ours("(orvanthe|orvanthe-record|tools/run-demo|tools/record-demo)( .*)?");
    std::set<std::string> given;
    for (const std::string &document : existingMarkdownDocuments()) {
        for (const std::string &line : codeLines(readDocument(document))) {
            if (std::regex_match(line, ours) && std::regex_search(line, placeholder)) {
                given.insert(line);
                EXPECT_EQ(forms.count(line), 1u) << document << " gives \"" << line
                                                 << "\", which is none of the programs' forms";
            }
        }
    }
    for (const std::string &program : {std::string("orvanthe "), recorder.substr(0, 16)}) {
        EXPECT_TRUE(std::any_of(given.begin(), given.end(),
                                [&](const std::string &line) { return startsWith(line, program); }))
            << "no document gives the form of " << program;
    }
    EXPECT_EQ(manSynopsis(readDocument("man/orvanthe.6")),
              (std::vector<std::string>{"orvanthe", demo}));
    EXPECT_EQ(manSynopsis(readDocument("man/orvanthe-record.6")),
              std::vector<std::string>{recorder});
    EXPECT_NE(flowedDocument("docs/web.md").find("`" + webUsage[1].str() + "`"), std::string::npos)
        << "docs/web.md does not give the page's recorder's usage, " << webUsage[1].str();
}

} // namespace
