#include "stop_signals.h"

#include "platform/platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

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
    endByStopRequest(signalNumber);
}

} // namespace

void catchStopSignals() {
    constexpr bool keepIgnored = true;
    if (catchStopRequests(noteStopSignal, keepIgnored)) {
        std::atexit(endByCaughtSignal);
    }
}

void endRunIfStopAsked() {
    if (caughtSignal != 0) {
        std::exit(EXIT_FAILURE);
    }
}
