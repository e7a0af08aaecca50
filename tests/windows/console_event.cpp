// Starts a program and, when a line comes on standard input, sends it a
// console control event the way Windows delivers one: a thread started in
// the program at kernelbase's CtrlRoutine, with the event as its argument,
// runs the program's control handlers. Under Wine a process started without
// a console shares none, so GenerateConsoleCtrlEvent reaches nobody.
//
//     console-event.exe EVENT PROGRAM [ARGUMENT...]
//
// EVENT is 0 (Ctrl-C) or 1 (Ctrl-Break). The program gets the probe's
// standard output and error, and no input. Ends with the program's status,
// or with 2 when the program cannot be started or the event not sent.
#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {

constexpr int failed = 2;

// The argument quoted so that the C runtime's parser gives it back as it
// is: backslashes are literal but before a quote, where they are doubled.
void appendQuoted(std::wstring &commandLine, const wchar_t *argument) {
    commandLine += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t *c = argument; *c != L'\0'; ++c) {
        if (*c == L'\\') {
            ++backslashes;
        } else {
            commandLine.append(*c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
        }
        commandLine += *c;
    }
    commandLine.append(backslashes, L'\\');
    commandLine += L'"';
}

} // namespace

int main() {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3 ||
        (std::wcscmp(argv[1], L"0") != 0 && std::wcscmp(argv[1], L"1") != 0)) {
        std::fprintf(stderr, "Usage: console-event.exe 0|1 PROGRAM [ARGUMENT...]\n");
        return failed;
    }
    const DWORD event = argv[1][0] == L'0' ? CTRL_C_EVENT : CTRL_BREAK_EVENT;
    std::wstring commandLine;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) {
            commandLine += L' ';
        }
        appendQuoted(commandLine, argv[i]);
    }

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherited, OPEN_EXISTING, 0, nullptr);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process) == 0) {
        std::fprintf(stderr, "console-event: cannot start the program (error %lu)\n",
                     GetLastError());
        return failed;
    }

    int input = 0;
    while ((input = std::getchar()) != EOF && input != '\n') {
    }
    // Every process maps kernelbase at the same address, so the routine's
    // address here is its address in the program.
    const auto ctrlRoutine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernelbase"), "CtrlRoutine")));
    const HANDLE thread =
        ctrlRoutine == nullptr
            ? nullptr
            : CreateRemoteThread(process.hProcess, nullptr, 0, ctrlRoutine,
                                 reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(event)), 0,
                                 nullptr);
    if (thread == nullptr) {
        std::fprintf(stderr, "console-event: cannot send the event (error %lu)\n", GetLastError());
        TerminateProcess(process.hProcess, failed);
        return failed;
    }
    CloseHandle(thread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = failed;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
