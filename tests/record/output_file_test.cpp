// The recording's file as a user sees it in the output folder: while the
// recording runs, only a hidden file beside the destination, and whatever
// stood under the destination's name stays as it was until the recording
// is complete.
#include "record/output_file.h"
#include "scratch_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Follows a recording's file from createOutputFile, which opens a stream on a hidden temporary, to
// one of two ends: commitOutputFile puts it under the destination's name, discardOutputFile
// removes it. The tests compare folder listings and file contents before, during and after, with
// an older file standing at the destination or not.
std::string contentsOf(const fs::path &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isHiddenTemporaryOf(const std::string &name, const std::string &destination) {
    const std::string prefix = "." + destination + ".";
    // For out.gif the prefix is 9 characters, so the name must have 15; the last six may be
    // anything.
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

TEST(OutputFile, IsAHiddenFileBesideTheDestinationUntilCommitted) {
    for (const bool destinationExists : {false, true}) {
        ScratchFolder folder;
        const fs::path destination = folder.path() / "out.gif";
        if (destinationExists) {
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before the recording starts.
            std::ofstream(destination) << "older";
        }
        const std::vector<std::string> before = folder.entries();
        OutputFile output{};

        ASSERT_TRUE(createOutputFile(output, destination.string())) << output.failure;
        std::fputs("new", output.file);

        std::vector<std::string> during = folder.entries();
        ASSERT_EQ(during.size(), before.size() + 1);
        const auto hidden = std::find_if(during.begin(), during.end(), [](const std::string &n) {
            return isHiddenTemporaryOf(n, "out.gif");
        });
        // Erasing end() would be undefined, so the test stops here if no name matched.
        ASSERT_NE(hidden, during.end());
        during.erase(hidden);
        EXPECT_EQ(during, before) << "nothing else appears";
        if (destinationExists) {
            EXPECT_EQ(contentsOf(destination), "older") << "untouched during the recording";
        }

        ASSERT_TRUE(commitOutputFile(output)) << output.failure;
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.gif"});
        // The stream was never flushed here, so committing has to bring the buffered text to disk.
        EXPECT_EQ(contentsOf(destination), "new");
        struct stat status = {};
        ASSERT_EQ(stat(destination.c_str(), &status), 0);
        // umask can only be read by setting it, so the old value is put back at once. With a mask
        // of 022 the expected mode is 0644.
        const mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "the permissions of a new file";
    }
}

TEST(OutputFile, DiscardedLeavesTheFolderAsItWas) {
    ScratchFolder folder;
    std::ofstream(folder.path() / "out.gif") << "older";
    OutputFile output{};
    ASSERT_TRUE(createOutputFile(output, (folder.path() / "out.gif").string()));
    // Here the caller closes the stream before discarding, whereas the commit above is given an
    // open one.
    std::fclose(output.file);

    discardOutputFile(output);

    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.gif"});
    EXPECT_EQ(contentsOf(folder.path() / "out.gif"), "older");
}

} // namespace
