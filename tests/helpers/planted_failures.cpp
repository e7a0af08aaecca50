// Linked into test builds of both programs with --wrap for the calls below.
// ORVANTHE_FAIL names one call to make fail, as the machine would: SDL_Init,
// SDL_SetVideoMode, TTF_Init or TTF_OpenFont (each with the reason "planted
// failure"), malloc (every call the program's own code makes),
// EGifPutImageDesc, fclose or, in a recorder that writes video, avio_closep
// (both of which close the file all the same, then fail as a disk that
// reports a lost write only at close does). ORVANTHE_STOP_AT_BLIT=K sends
// the process SIGTERM from inside its K-th blit (counted from 1), and each
// flip then notes "flip" on standard error, the stop "stop", so that a test
// sees which frames were shown around it. Pauses return at once.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gif_lib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char *plantedReason = "planted failure";

bool fails(const char *call) {
    const char *chosen = std::getenv("ORVANTHE_FAIL");
    return chosen != nullptr && std::strcmp(chosen, call) == 0;
}

long stopAtBlit() {
    const char *chosen = std::getenv("ORVANTHE_STOP_AT_BLIT");
    return chosen != nullptr ? std::atol(chosen) : 0;
}

void note(const char *word) {
    const ssize_t ignored = write(STDERR_FILENO, word, std::strlen(word));
    static_cast<void>(ignored);
}

} // namespace

extern "C" {

int __real_SDL_Init(Uint32 flags);
SDL_Surface *__real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
int __real_TTF_Init();
TTF_Font *__real_TTF_OpenFont(const char *file, int ptsize);
void *__real_malloc(std::size_t size);
int __real_EGifPutImageDesc(GifFileType *gif, int left, int top, int width, int height,
                            bool interlace, const ColorMapObject *colorMap);
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
int __real_SDL_Flip(SDL_Surface *screen);
int __real_fclose(std::FILE *file);
#if ORVANTHE_RECORD_VIDEO
struct AVIOContext;
int __real_avio_closep(AVIOContext **context);
#endif

int __wrap_SDL_Init(Uint32 flags) {
    if (fails("SDL_Init")) {
        SDL_SetError("%s", plantedReason);
        return -1;
    }
    return __real_SDL_Init(flags);
}

SDL_Surface *__wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    if (fails("SDL_SetVideoMode")) {
        SDL_SetError("%s", plantedReason);
        return nullptr;
    }
    return __real_SDL_SetVideoMode(width, height, bpp, flags);
}

int __wrap_TTF_Init() {
    if (fails("TTF_Init")) {
        SDL_SetError("%s", plantedReason);
        return -1;
    }
    return __real_TTF_Init();
}

TTF_Font *__wrap_TTF_OpenFont(const char *file, int ptsize) {
    if (fails("TTF_OpenFont")) {
        SDL_SetError("%s", plantedReason);
        return nullptr;
    }
    return __real_TTF_OpenFont(file, ptsize);
}

void *__wrap_malloc(std::size_t size) {
    return fails("malloc") ? nullptr : __real_malloc(size);
}

int __wrap_EGifPutImageDesc(GifFileType *gif, int left, int top, int width, int height,
                            bool interlace, const ColorMapObject *colorMap) {
    if (fails("EGifPutImageDesc")) {
        gif->Error = E_GIF_ERR_NOT_ENOUGH_MEM;
        return GIF_ERROR;
    }
    return __real_EGifPutImageDesc(gif, left, top, width, height, interlace, colorMap);
}

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
    static long blits = 0;
    if (++blits == stopAtBlit()) {
        note("stop\n");
        std::raise(SIGTERM);
    }
    return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

int __wrap_SDL_Flip(SDL_Surface *screen) {
    if (stopAtBlit() > 0) {
        note("flip\n");
    }
    return __real_SDL_Flip(screen);
}

int __wrap_fclose(std::FILE *file) {
    const int closed = __real_fclose(file);
    if (fails("fclose")) {
        errno = EIO;
        return EOF;
    }
    return closed;
}

#if ORVANTHE_RECORD_VIDEO
int __wrap_avio_closep(AVIOContext **context) {
    const int closed = __real_avio_closep(context);
    // FFmpeg's errors are negated errno values (AVERROR).
    return fails("avio_closep") ? -EIO : closed;
}
#endif

void __wrap_SDL_Delay(Uint32) {}
}
