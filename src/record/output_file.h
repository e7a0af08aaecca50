#pragma once

#include <cstdio>
#include <string>

// The recording's file. It is written under a temporary name beside its
// destination and takes the destination's name only once it is complete, so
// that no half-written file ever stands under that name.
struct OutputFile {
    std::string path;          // the destination, absolute
    std::string temporaryPath; // empty until created
    std::FILE *file;
    bool committed;      // renamed to the destination
    std::string failure; // why the last call that returned false failed
};

// Makes a relative path absolute against the current directory. Returns
// false, with errno set, when the current directory cannot be named.
bool resolveOutputPath(const char *path, std::string &absolute);

// Creates the temporary file beside the absolute path, which must name
// nothing yet or a regular file, with the permissions a new file gets.
bool createOutputFile(OutputFile &output, const std::string &path);

// Flushes the file to the disk, closes it and gives it the destination's
// name. On failure the temporary file is removed.
bool commitOutputFile(OutputFile &output);

// Removes the temporary file unless it was committed, even while it is
// open. Safe in a signal handler.
void discardOutputFile(const OutputFile &output);
