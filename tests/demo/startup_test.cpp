// Entering the program's own folder before the program runs.
#include "demo/startup.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Checks the change into a program's folder, by given path and for the running test itself. The
// current folder belongs to the whole process, so the fixture notes it before each test and goes
// back afterwards.
class EnterDirectoryTest : public testing::Test {
  protected:
    void TearDown() override {
        fs::current_path(startedIn_);
    }
    const fs::path startedIn_ = fs::current_path();
};

TEST_F(EnterDirectoryTest, EntersTheFolderThatHoldsTheProgram) {
    ASSERT_TRUE(enterDirectoryOf("/usr/bin/some-program"));
    EXPECT_EQ(fs::current_path(), "/usr/bin");
    ASSERT_TRUE(enterDirectoryOf("/top-level-program"));
    EXPECT_EQ(fs::current_path(), "/");
}

TEST_F(EnterDirectoryTest, RunningProgramsFolderIsTheTestBinarysFolder) {
    ASSERT_TRUE(enterProgramDirectory());
    EXPECT_EQ(fs::current_path(), fs::canonical("/proc/self/exe").parent_path());
}

TEST_F(EnterDirectoryTest, FailsAndStaysPutForAMissingFolderOrABareName) {
    EXPECT_FALSE(enterDirectoryOf("/no/such/folder/program"));
    // A bare name has no slash and so names no folder to enter; it fails like a missing one.
    EXPECT_FALSE(enterDirectoryOf("program"));
    EXPECT_EQ(fs::current_path(), startedIn_);
}

} // namespace
