#include "platform.h"

#include <SDL_events.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

// The characters of the temporary name that vary (the pattern's "XXXXXX"),
// and how many names to try.
constexpr std::size_t nameDigits = 6;
constexpr int nameAttempts = 100;
// The status of a console program that Ctrl-C stopped (STATUS_CONTROL_C_EXIT).
constexpr unsigned long ntStatusControlCExit = 0xC000013AUL;
// A step of a 64-bit linear congruential generator (Knuth's MMIX constants),
// to move on to another name after a collision.
constexpr std::uint64_t nextNameMultiplier = 6364136223846793005ULL;

// Where the console's control handler, which takes no context, finds the
// function to call; set once, before the handler is installed.
void (*requestStop)(int request) = nullptr;
// The console's output code page before the program made it UTF-8, given
// back when the program ends: the console outlives it. Set once, in main.
UINT consoleCodePageAtStart = 0;
// Whether the program's main returned 0. Set once, as main returns: the exit
// handler below, which takes no context, tells a failure by it.
bool runSucceeded = false;
// Room for the longest message the programs write at once.
constexpr std::size_t standardStreamBufferSize = 4096;
// What a failure shows in a console that closes with the program, on a line
// of its own: the font engine's messages end without a line feed.
constexpr char closePrompt[] = "\nPress Enter to close\n";

// The errno value for the failure GetLastError reports, as far as a message
// can tell them apart.
int errnoFromLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

bool failFromLastError() {
    errno = errnoFromLastError();
    return false;
}

// The command line's bytes are in the ANSI code page; Windows' file
// functions take UTF-16.
bool toWide(const char *text, std::wstring &wide) {
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length == 0) {
        errno = EILSEQ;
        return false;
    }
    wide.assign(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return true;
}

// Fails, with EILSEQ, where the ANSI code page has no character for one of
// the path's (only where that is not UTF-8, which has one for each).
bool toNarrow(const std::wstring &wide, std::string &text) {
    BOOL lossy = FALSE;
    BOOL *lossyOrNull = GetACP() == CP_UTF8 ? nullptr : &lossy;
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, lossyOrNull);
    if (length == 0 || lossy) {
        errno = EILSEQ;
        return false;
    }
    text.assign(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text.data(), length, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return true;
}

BOOL WINAPI noteConsoleControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        requestStop(event == CTRL_C_EVENT ? SIGINT : SIGBREAK);
        return TRUE;
    }
    return FALSE;
}

// Six letters and digits from a value that differs from one attempt to
// the next and from one process to another.
void fillUniqueName(std::string &pattern, std::uint64_t seed) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    constexpr std::uint64_t base = sizeof digits - 1;
    const std::size_t start = pattern.size() - nameDigits;
    for (std::size_t i = start; i < pattern.size(); ++i) {
        pattern[i] = digits[seed % base];
        seed /= base;
    }
}

void restoreConsoleCodePage() {
    if (consoleCodePageAtStart != 0) {
        SetConsoleOutputCP(consoleCodePageAtStart);
    }
}

// Whether the console is the program's own, made for it when it was started
// from Explorer, and closes as it ends: no other process is attached to it,
// and its input is the console's. From a console window (Command Prompt,
// PowerShell) the shell is attached too.
bool ownsItsConsole() {
    DWORD mode = 0;
    DWORD processes[2] = {};
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
           GetConsoleProcessList(processes, 2) == 1;
}

// Runs at every exit but a stopped run's (which ends the process at once):
// after a failure in a console of its own, the console stays until the
// user has read the message. The messages reach the console before its
// code page is given back.
void atProgramExit() {
    std::fflush(stdout);
    if (!runSucceeded && ownsItsConsole()) {
        std::fputs(closePrompt, stderr);
        std::fflush(stderr);
        int input = 0;
        while ((input = std::getchar()) != EOF && input != '\n') {
        }
    }
    std::fflush(stderr);
    restoreConsoleCodePage();
}

} // namespace

const char pathSeparators[] = "\\/";

bool isAbsolutePath(const char *path) {
    const bool driveLetter =
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':';
    const char afterRoot = driveLetter ? path[2] : path[0];
    return afterRoot == '\\' || afterRoot == '/';
}

void writeStandardStreamsVerbatim() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void setEnvironmentVariable(const char *name, const char *value, bool replace) {
    if (replace || std::getenv(name) == nullptr) {
        _putenv_s(name, value);
    }
}

bool readProgramPath(std::string &path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) {
            return failFromLastError();
        }
        if (length < size) {
            buffer.resize(length);
            return toNarrow(buffer, path);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool changeDirectory(const std::string &directory) {
    std::wstring wide;
    return toWide(directory.c_str(), wide) &&
           (SetCurrentDirectoryW(wide.c_str()) != 0 || failFromLastError());
}

bool readCurrentDirectory(std::string &directory) {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring wide(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, wide.data());
    if (length == 0 || length >= size) {
        return failFromLastError();
    }
    wide.resize(length);
    return toNarrow(wide, directory);
}

int createTemporaryFile(std::string &pattern) {
    std::uint64_t seed = (std::uint64_t{GetCurrentProcessId()} << 32) ^ GetTickCount64();
    for (int attempt = 0; attempt < nameAttempts; ++attempt, seed = seed * nextNameMultiplier + 1) {
        fillUniqueName(pattern, seed);
        std::wstring wide;
        if (!toWide(pattern.c_str(), wide)) {
            return -1;
        }
        // Shared for deleting, so that a failed recording can remove the
        // file before the descriptor on it is closed.
        const HANDLE handle =
            CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            failFromLastError();
            return -1;
        }
        const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(handle);
            DeleteFileW(wide.c_str());
            errno = EMFILE;
        }
        return descriptor;
    }
    errno = EEXIST;
    return -1;
}

bool syncToDisk(int descriptor) {
    return _commit(descriptor) == 0;
}

bool replaceFile(const char *from, const char *to) {
    std::wstring wideFrom;
    std::wstring wideTo;
    return toWide(from, wideFrom) && toWide(to, wideTo) &&
           (MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
            failFromLastError());
}

void removeFile(const char *path) {
    std::wstring wide;
    if (toWide(path, wide)) {
        DeleteFileW(wide.c_str());
    }
}

bool catchStopRequests(void (*stopRequested)(int request), bool keepIgnored) {
    // A handler already installed is the program's own, which keeps them,
    // as a POSIX signal handler does.
    if (keepIgnored && requestStop != nullptr) {
        return false;
    }
    requestStop = stopRequested;
    return SetConsoleCtrlHandler(noteConsoleControl, TRUE) != 0;
}

void endByStopRequest(int) {
    // Ends at once, as the console's own handler for Ctrl-C would: nothing
    // that exit or the C library's shutdown would still do runs.
    restoreConsoleCodePage();
    TerminateProcess(GetCurrentProcess(), ntStatusControlCExit);
    ExitProcess(ntStatusControlCExit);
}

// SDL's own pump takes every message waiting and hands it to SDL's window
// procedure, which turns it into an event nobody reads (its queue drops
// what does not fit) and keeps the window open when it is closed.
void takeWindowMessages() {
    SDL_PumpEvents();
}

void ignoreFileSizeLimit() {}

// SDL's header renames each program's main to SDL_main on Windows, for the
// entry of its SDLmain library, which would split the command line by rules
// of its own; this entry takes the C runtime's arguments as they are.
extern "C" int SDL_main(int argc, char **argv);

// The console shows the programs' messages, whose paths and texts are the
// command line's UTF-8, in UTF-8 too. Unbuffered, the C runtime's printf
// would hand the console one byte at a time, each of a letter's bytes then
// an invalid character of its own; buffered, each message reaches it whole
// when the program flushes or ends.
int main(int argc, char **argv) {
    consoleCodePageAtStart = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::setvbuf(stdout, nullptr, _IOFBF, standardStreamBufferSize);
    std::setvbuf(stderr, nullptr, _IOFBF, standardStreamBufferSize);
    std::atexit(atProgramExit);
    const int status = SDL_main(argc, argv);
    runSucceeded = status == 0;
    return status;
}
