// The display as the demo opens it, in this process on the dummy driver.
#include "demo/display.h"
#include "record/recording.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Display, TitlesItsWindowOrvanthe) {
    DisplayState display = openDisplay(TEST_FONT_PATH, 35, onDisplay);
    char *title = nullptr;
    char *iconTitle = nullptr;
    SDL_WM_GetCaption(&title, &iconTitle);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(iconTitle, nullptr);
    EXPECT_EQ(std::string(title), "orvanthe");
    EXPECT_EQ(std::string(iconTitle), "orvanthe");
    closeDisplay(display);
}

// The mouse cursor stays over the demo's window, and is hidden off-screen,
// where a driver would draw it into the recorded frames.
struct CursorCase {
    const char *name;
    bool recorded;
    int cursorState; // SDL_ShowCursor(SDL_QUERY) once the display is open
};

void PrintTo(const CursorCase &cursor, std::ostream *out) {
    *out << cursor.name;
}

const CursorCase cursorCases[] = {
    {"OnTheDisplay", false, SDL_ENABLE},
    {"Recorded", true, SDL_DISABLE},
};

class DisplayCursorTest : public testing::TestWithParam<CursorCase> {};

TEST_P(DisplayCursorTest, IsShownOnlyOnTheDisplay) {
    Recording recording{};
    const ScreenOutput output = GetParam().recorded ? recordingOutput(recording) : onDisplay;
    DisplayState display = openDisplay(TEST_FONT_PATH, 35, output);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), GetParam().cursorState);
    closeDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(Outputs, DisplayCursorTest, testing::ValuesIn(cursorCases),
                         [](const auto &named) { return std::string(named.param.name); });

} // namespace
