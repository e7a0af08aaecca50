#pragma once

// The exit status of a program that could not be prepared to start.
inline constexpr int startUpFailedStatus = 20;

// Makes the directory that holds the running program the current directory,
// so that relative font paths resolve beside the program wherever it was
// started from. Returns false, with errno set, when that cannot be done.
bool enterProgramDirectory();

// The same for the program at programPath (a path to a file).
bool enterDirectoryOf(const char *programPath);

// Says on standard error that programName cannot enter its directory, for
// the reason in errno.
void reportStartUpFailure(const char *programName);

// Asks the SDL2-backed SDL 1.2 to show each frame the way the classic SDL 1.2
// does, without OpenGL, unless the environment already says how. Call it
// before SDL starts; the classic SDL 1.2 reads neither setting.
void preferSoftwarePresentation();
