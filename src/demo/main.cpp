#include "platform/platform.h"
#include "run.h"
#include "startup.h"

int main(int argc, char **argv) {
    writeStandardStreamsVerbatim();
    // The platform's part: the program finds its default font beside itself.
    if (!enterProgramDirectory()) {
        reportStartUpFailure("orvanthe");
        return startUpFailedStatus;
    }
    preferSoftwarePresentation();
    runDemo(argc, argv, onDisplay);
    return 0;
}
