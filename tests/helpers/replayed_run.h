#pragma once

// A run that orvanthe-record plays in a child process, played again here on
// the fixture's 32-bit dummy screen, so that at each flip a test can hold
// the frame the recording gives for that moment against the screen.
#include "demo/rise.h"
#include "demo/wave.h"
#include "sdl_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline constexpr std::size_t recordedRunFrames = 562;

// The recorder's command line: [--loop] OUTPUT, then the demo's words
// (FONT SIZE TEXT, or none for the defaults).
inline std::vector<std::string> recorderWords(bool loop, const std::string &output,
                                              const std::vector<std::string> &demoWords) {
    std::vector<std::string> words{"orvanthe-record"};
    if (loop) {
        words.emplace_back("--loop");
    }
    words.push_back(output);
    words.insert(words.end(), demoWords.begin(), demoWords.end());
    return words;
}

// The screen's pixels, row by row, as 0xRRGGBB.
inline std::vector<std::uint32_t> screenRgb(const SDL_Surface *screen) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(screen->w * screen->h));
    for (int y = 0; y < screen->h; ++y) {
        const auto *row = static_cast<const Uint8 *>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w; ++x) {
            Uint8 red, green, blue;
            SDL_GetRGB(reinterpret_cast<const Uint32 *>(row)[x], screen->format, &red, &green,
                       &blue);
            pixels.push_back(static_cast<std::uint32_t>(red << 16 | green << 8 | blue));
        }
    }
    return pixels;
}

// How far two frames of 0xRRGGBB pixels lie apart, channel by channel: the
// largest difference and the mean over every channel.
struct FrameError {
    int largest;
    double mean;
};

inline FrameError frameError(const std::vector<std::uint32_t> &a,
                             const std::vector<std::uint32_t> &b) {
    int largest = 0;
    double sum = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        for (const int shift : {16, 8, 0}) {
            const int difference = std::abs(static_cast<int>(a[k] >> shift & 0xFF) -
                                            static_cast<int>(b[k] >> shift & 0xFF));
            largest = std::max(largest, difference);
            sum += difference;
        }
    }
    return {largest, a.empty() ? 0 : sum / static_cast<double>(3 * a.size())};
}

class ReplayedRunTest : public SdlTest {
  protected:
    // Plays the rise and the wave for the demo's words here, handing the
    // screen and the frame's blits to check at every flip.
    void replay(const std::vector<std::string> &demoWords, const FlipObserver &check) {
        const bool defaults = demoWords.empty();
        const char *text = defaults ? "Orvanthe" : demoWords[2].c_str();
        TTF_Font *font = defaults ? font_ : TTF_OpenFont(TEST_FONT_PATH, std::stoi(demoWords[1]));
        ASSERT_NE(font, nullptr) << SDL_GetError();
        strip_ = allocateStrip(text);
        buildStrip(strip_, font, text);
        observeFlips(check);
        runWavePhase(strip_, display_, runRisePhase(strip_, display_));
        if (font != font_) {
            TTF_CloseFont(font);
        }
    }
};
