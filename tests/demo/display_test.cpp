// The display as the demo opens it, in this process on the dummy driver.
#include "demo/display.h"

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

} // namespace
