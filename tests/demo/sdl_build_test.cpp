// The suite runs once on each SDL 1.2 build; make sure it got the one it asked for.
#include "sdl_build.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SdlBuild, IsTheOneThisRunWasMeantFor) {
    const char *expected = std::getenv("ORVANTHE_EXPECTED_SDL");
    if (expected == nullptr) {
        GTEST_SKIP() << "ORVANTHE_EXPECTED_SDL is not set";
    }
    const SDL_version *linked = SDL_Linked_Version();
    EXPECT_EQ(linked->major, 1);
    EXPECT_EQ(linked->minor, 2);
    const bool compat = runsOnSdl12Compat();
    EXPECT_EQ(compat ? "compat" : "classic", std::string(expected))
        << "SDL 1.2." << int(linked->patch);
}

} // namespace
