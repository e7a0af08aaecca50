// Watches the demo's window from beside it: waits for the top-level window
// titled "orvanthe", then asks Windows at every poll whether it takes that
// window for one that has stopped responding, until the window goes away.
// Early in the run it asks the window to close, as its close button does.
// Prints what it saw, with the window's DPI awareness, and ends with 0 only
// when the window was there and never counted as hung.
#define _WIN32_WINNT 0x0A00 // Windows 10, for the DPI functions
#include <cstdio>
#include <windows.h>

namespace {

constexpr ULONGLONG appearWithinMs = 60000;
constexpr DWORD pollMs = 100;
constexpr double msPerSecond = 1000.0;
constexpr ULONGLONG closeAfterMs = 2000;

double secondsSince(ULONGLONG start) {
    return static_cast<double>(GetTickCount64() - start) / msPerSecond;
}

} // namespace

int main() {
    const ULONGLONG started = GetTickCount64();
    HWND window = nullptr;
    while ((window = FindWindowW(nullptr, L"orvanthe")) == nullptr) {
        if (GetTickCount64() - started > appearWithinMs) {
            std::printf("window-probe: no window titled orvanthe\n");
            return 2;
        }
        Sleep(pollMs);
    }
    const ULONGLONG shown = GetTickCount64();
    const DPI_AWARENESS awareness =
        GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window));
    bool closeAsked = false;
    int samples = 0;
    int hungSamples = 0;
    double firstHungAt = 0;
    while (IsWindow(window)) {
        ++samples;
        if (IsHungAppWindow(window)) {
            if (hungSamples == 0) {
                firstHungAt = secondsSince(shown);
            }
            ++hungSamples;
        }
        if (!closeAsked && GetTickCount64() - shown >= closeAfterMs) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            closeAsked = true;
        }
        Sleep(pollMs);
    }
    std::printf("window-probe: DPI awareness %d; closing asked at %.1f s; %d samples over %.1f s, "
                "%d hung",
                static_cast<int>(awareness), static_cast<double>(closeAfterMs) / msPerSecond,
                samples, secondsSince(shown), hungSamples);
    if (hungSamples > 0) {
        std::printf(", the first at %.1f s", firstHungAt);
    }
    std::printf("\n");
    return samples > 0 && hungSamples == 0 ? 0 : 1;
}
