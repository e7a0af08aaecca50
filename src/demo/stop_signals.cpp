#include "stop_signals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The stop signal that arrived, 0 while none has. A signal handler can reach
// nothing else; the run reads it once a frame.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void noteStopSignal(int signalNumber) {
    caughtSignal = signalNumber;
}

// Registered before SDL's own exit handler, so it runs after SDL is down.
void endByCaughtSignal() {
    const int signalNumber = caughtSignal;
    if (signalNumber == 0) {
        return;
    }
    std::fflush(stdout);
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigaction(signalNumber, &defaultAction, nullptr);
    sigset_t signalOnly;
    sigemptyset(&signalOnly);
    sigaddset(&signalOnly, signalNumber);
    sigprocmask(SIG_UNBLOCK, &signalOnly, nullptr);
    std::raise(signalNumber);
}

bool takesDefaultAction(int signalNumber) {
    struct sigaction current = {};
    return sigaction(signalNumber, nullptr, &current) == 0 &&
           (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
}

} // namespace

void catchStopSignals() {
    struct sigaction stopAction = {};
    stopAction.sa_handler = noteStopSignal;
    sigemptyset(&stopAction.sa_mask);
    stopAction.sa_flags = SA_RESTART;
    bool caughtAny = false;
    for (const int signalNumber : stopSignals) {
        if (takesDefaultAction(signalNumber)) {
            caughtAny = sigaction(signalNumber, &stopAction, nullptr) == 0 || caughtAny;
        }
    }
    if (caughtAny) {
        std::atexit(endByCaughtSignal);
    }
}

void endRunIfStopAsked() {
    if (caughtSignal != 0) {
        std::exit(EXIT_FAILURE);
    }
}
