#pragma once

// Makes the directory that holds the running program the current directory,
// so that relative font paths resolve beside the program wherever it was
// started from. Returns false, with errno set, when that cannot be done.
bool enterProgramDirectory();

// The same for the program at programPath (a path to a file).
bool enterDirectoryOf(const char *programPath);
