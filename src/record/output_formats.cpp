/*
 * Looks up a writer factory by a path's extension in a table whose rows depend on the build's
 * switches. The lookup and the list of extensions both walk that table, so a row added there
 * reaches both.
 */
#include "output_formats.h"

#include "gif_writer.h"
#if ORVANTHE_RECORD_WEBP
#include "webp_writer.h"
#endif
#if ORVANTHE_RECORD_VIDEO
#include "video_writer.h"
#endif

#include <strings.h>

#include <cstring>

namespace {

const OutputFormat outputFormats[] = {
    {".gif", true, makeGifWriter},
#if ORVANTHE_RECORD_WEBP
    {".webp", true, makeWebpWriter},
#endif
#if ORVANTHE_RECORD_VIDEO
    {".mp4", false, makeMp4Writer},  {".webm", false, makeWebmWriter},
    {".mkv", false, makeMkvWriter},
#endif
};

} // namespace

const OutputFormat *formatForPath(const char *path) {
    const char *name = std::strrchr(path, '/');
    // Searching from the last slash on keeps a dot in a directory's name from counting:
    // "out.d/clip" has no extension, rather than ".d/clip".
    const char *extension = std::strrchr(name != nullptr ? name : path, '.');
    if (extension == nullptr) {
        return nullptr;
    }
    for (const OutputFormat &format : outputFormats) {
        if (strcasecmp(extension, format.extension) == 0) {
            return &format;
        }
    }
    return nullptr;
}

std::string writtenExtensions() {
    std::string extensions;
    for (const OutputFormat &format : outputFormats) {
        extensions += extensions.empty() ? "" : " ";
        extensions += format.extension;
    }
    return extensions;
}
