#pragma once

// What the programs do differently on a POSIX system and on Windows, each
// platform's way in a file of its own (posix.cpp, windows.cpp) that the
// build chooses. Paths and texts are the bytes of the command line: on
// Windows in the process's ANSI code page, which the programs' manifest
// makes UTF-8.

#include <string>

// The characters that separate a path's folders.
extern const char pathSeparators[];

// Whether the path starts from a root: "/" on POSIX; on Windows a drive
// letter with a separator, or a separator ("\folder", "\\server\share").
bool isAbsolutePath(const char *path);

// Has standard output and standard error write every byte as given, so that
// '\n' ends a line as one byte on every platform.
void writeStandardStreamsVerbatim();

// Whether standard error is a terminal (a console on Windows).
bool standardErrorIsTerminal();

// Sets an environment variable; an existing value is kept unless replace.
void setEnvironmentVariable(const char *name, const char *value, bool replace);

// The path of the running program's file. Returns false, with errno set,
// when it cannot be found or named.
bool readProgramPath(std::string &path);

// Makes directory the current directory. Returns false, with errno set.
bool changeDirectory(const std::string &directory);

// The current directory. Returns false, with errno set.
bool readCurrentDirectory(std::string &directory);

// Creates and opens for writing a new file named by pattern, whose last six
// characters "XXXXXX" it replaces to make the name unique, with the
// permissions a new file gets. Returns the descriptor, or -1 with errno set.
// On Windows the file can be removed while it is open.
int createTemporaryFile(std::string &pattern);

// Waits until what was written through the descriptor is on the disk.
// Returns false, with errno set, when the disk reports a failure.
bool syncToDisk(int descriptor);

// Gives the file at from the name to, replacing a file of that name.
// Returns false, with errno set.
bool replaceFile(const char *from, const char *to);

// Removes the file at path, if it can. Safe in a signal handler.
void removeFile(const char *path);

// Has stopRequested called with the request's number when the user asks the
// process to stop: on POSIX the signals SIGINT, SIGTERM, SIGHUP and SIGQUIT,
// on Windows Ctrl-C and Ctrl-Break in the console. With keepIgnored, only
// for those the process still takes the default action for, so that one
// ignored by whoever started it stays ignored and one the program handles
// itself stays with it (on Windows: unless a handler was installed before;
// the console itself keeps Ctrl-C ignored where the parent ignored it).
// Returns whether any is caught.
bool catchStopRequests(void (*stopRequested)(int request), bool keepIgnored);

// Ends the process as the stop request would have, had it not been caught:
// on POSIX by the signal's default action, on Windows with the status a
// console program stopped by Ctrl-C ends with (STATUS_CONTROL_C_EXIT).
[[noreturn]] void endByStopRequest(int request);

// Takes the messages the system has sent the program's window, which SDL's
// window procedure handles (closing the window does nothing): Windows takes
// a window whose messages wait for more than a few seconds for one that no
// longer responds. Nothing on POSIX, where the display server asks nothing.
void takeWindowMessages();

// Has a write beyond the file size limit fail instead of ending the process
// (POSIX's SIGXFSZ; Windows has no such limit).
void ignoreFileSizeLimit();
