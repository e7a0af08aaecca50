#include "demo.h"
#include "startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Set by the platform when it cannot prepare the process for the program.
constexpr int startUpFailedStatus = 20;

} // namespace

int main(int argc, char **argv) {
    // The platform's part: the program finds its default font beside itself.
    if (!enterProgramDirectory()) {
        std::fprintf(stderr, "orvanthe: cannot enter the program's directory: %s\n",
                     std::strerror(errno));
        return startUpFailedStatus;
    }
    return runDemo(argc, argv);
}
