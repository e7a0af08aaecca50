// The demo in a real window on a virtual X display (run under tools/with-xvfb
// with SDL_VIDEODRIVER=x11), presented as the program presents it. Linked with
// --wrap=SDL_Delay: every frame pause instead reads the X screen back, so each
// flipped frame is compared with what reached the display.
#include "demo/display.h"
#include "demo/run.h"
#include "demo/startup.h"
#include "sdl_build.h"
#include "x_screen.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int framesPerRun = 562; // the rise's 150 and the wave's 412
constexpr int waveFrames = 412;

// What the pauses saw: per frame, how many pixels of the X screen differ from
// the demo's screen surface (-1 when it could not be read), and how many
// frames showed anything.
struct ReadBack {
    XScreenConnection *connection = nullptr;
    std::vector<long> differingPixels;
    int framesShowingText = 0;
};

ReadBack &readBack() {
    static ReadBack seen;
    return seen;
}

Uint32 screenPixel(const SDL_Surface *screen, int x, int y) {
    const auto *row = static_cast<const Uint8 *>(screen->pixels) + y * screen->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * screen->format->BytesPerPixel, screen->format->BytesPerPixel);
    return pixel;
}

// Compares the top left screenWidth x screenHeight of the X screen, where the
// demo's window lies on a display that size, with the frame just flipped.
void compareWithXScreen() {
    ReadBack &seen = readBack();
    SDL_Surface *screen = SDL_GetVideoSurface();
    if (seen.connection == nullptr) {
        seen.connection = connectToXScreen();
    }
    const std::vector<std::uint32_t> shown =
        seen.connection == nullptr || screen == nullptr
            ? std::vector<std::uint32_t>{}
            : readXScreen(seen.connection, screenWidth, screenHeight);
    if (shown.empty()) {
        seen.differingPixels.push_back(-1);
        return;
    }
    long differing = 0;
    bool showsText = false;
    SDL_LockSurface(screen);
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            Uint8 red = 0, green = 0, blue = 0;
            SDL_GetRGB(screenPixel(screen, x, y), screen->format, &red, &green, &blue);
            const std::uint32_t drawn = Uint32{red} << 16 | Uint32{green} << 8 | blue;
            const std::uint32_t onScreen = shown[static_cast<std::size_t>(y * screenWidth + x)];
            differing += drawn != onScreen;
            showsText = showsText || onScreen != 0;
        }
    }
    SDL_UnlockSurface(screen);
    seen.differingPixels.push_back(differing);
    seen.framesShowingText += showsText;
}

std::string differingFrames(const std::vector<long> &differingPixels) {
    std::string list;
    for (std::size_t frame = 0; frame < differingPixels.size(); ++frame) {
        if (differingPixels[frame] != 0 && list.size() < 400) {
            list += " frame " + std::to_string(frame) + ": " +
                    (differingPixels[frame] < 0 ? std::string("not read")
                                                : std::to_string(differingPixels[frame]));
        }
    }
    return list;
}

TEST(X11Window, EveryFrameReachesTheScreenAsDrawn) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb";
    char program[] = "orvanthe";
    char font[] = TEST_FONT_PATH;
    char size[] = "35";
    char text[] = "Orvanthe";
    char *argv[] = {program, font, size, text, nullptr};

    preferSoftwarePresentation();
    runDemo(4, argv, onDisplay);

    ReadBack &seen = readBack();
    if (seen.connection != nullptr) {
        disconnectFromXScreen(seen.connection);
        seen.connection = nullptr;
    }
    ASSERT_EQ(seen.differingPixels.size(), std::size_t{framesPerRun});
    EXPECT_EQ(differingFrames(seen.differingPixels), "");
    // The comparison means something only where the frames show the text.
    EXPECT_GE(seen.framesShowingText, waveFrames);
}

// The SDL2-backed build draws with OpenGL exactly when it maps a GL library.
bool mapsOpenGl() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libGL") != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct PresentationCase {
    const char *name;
    const char *userSetting; // NAME=value in the user's environment, or null
    bool drawsWithOpenGl;
};

void PrintTo(const PresentationCase &presentation, std::ostream *out) {
    *out << presentation.name;
}

class PresentationTest : public testing::TestWithParam<PresentationCase> {};

// In a child process, so that no library a case maps stays for the next one.
TEST_P(PresentationTest, FollowsTheUsersEnvironmentFirst) {
    if (!runsOnSdl12Compat()) {
        GTEST_SKIP() << "the classic SDL 1.2 never draws with OpenGL here";
    }
    const PresentationCase &presentation = GetParam();
    constexpr int drewWithOpenGl = 10, drewWithoutOpenGl = 11, noScreen = 12;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        unsetenv("SDL_OPENGL_LIBRARY");
        if (presentation.userSetting != nullptr) {
            putenv(const_cast<char *>(presentation.userSetting));
        }
        preferSoftwarePresentation();
        if (SDL_Init(SDL_INIT_VIDEO) < 0) {
            _exit(noScreen);
        }
        SDL_Surface *screen =
            SDL_SetVideoMode(screenWidth, screenHeight, displayDepth, screenFlags);
        if (screen == nullptr) {
            _exit(noScreen);
        }
        SDL_Flip(screen);
        _exit(mapsOpenGl() ? drewWithOpenGl : drewWithoutOpenGl);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), noScreen);
    EXPECT_EQ(WEXITSTATUS(status) == drewWithOpenGl, presentation.drawsWithOpenGl)
        << "drew with OpenGL: " << (WEXITSTATUS(status) == drewWithOpenGl);
}

const PresentationCase presentationCases[] = {
    {"ProgramsChoice", nullptr, false},
    {"UsersRenderer", "SDL_RENDER_DRIVER=opengl", true},
    {"UsersFramebuffer", "SDL_FRAMEBUFFER_ACCELERATION=1", true},
};

INSTANTIATE_TEST_SUITE_P(X11Window, PresentationTest, testing::ValuesIn(presentationCases),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace

// Every frame pause of the run: the frame was just flipped.
extern "C" void __wrap_SDL_Delay(Uint32) {
    compareWithXScreen();
}
