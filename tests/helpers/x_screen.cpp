/*
 * Copies the top left part of an X display's root window into RGB pixels. The connection is made
 * first, may be read from repeatedly, and is handed back to disconnectFromXScreen, which closes
 * and frees it.
 */
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <bit>

struct XScreenConnection {
    Display *display;
};

namespace {

// One 8-bit channel of an X pixel, by its mask.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    // The mask's trailing zeros give the shift: with mask 0xff00, pixel 0x123456 becomes 0x3400,
    // then 0x34.
    return static_cast<std::uint32_t>((pixel & mask) >> std::countr_zero(mask)) & 0xff;
}

} // namespace

XScreenConnection *connectToXScreen() {
    Display *display = XOpenDisplay(nullptr);
    return display == nullptr ? nullptr : new XScreenConnection{display};
}

std::vector<std::uint32_t> readXScreen(XScreenConnection *connection, int width, int height) {
    Display *display = connection->display;
    XImage *image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Going by the image's masks gives 0xRRGGBB whichever order the display keeps its
            // channels in.
            pixels.push_back(channel(pixel, image->red_mask) << 16 |
                             channel(pixel, image->green_mask) << 8 |
                             channel(pixel, image->blue_mask));
        }
    }
    // Frees the pixel data along with the image, so it comes after the last XGetPixel.
    XDestroyImage(image);
    return pixels;
}

void disconnectFromXScreen(XScreenConnection *connection) {
    // The display is closed first, as its pointer is kept in the struct deleted next.
    XCloseDisplay(connection->display);
    delete connection;
}
