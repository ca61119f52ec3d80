// The Lumicord desktop program.
#include <cstdio>

#include "app/CApplicationApp.h"
#include "app/CQtApplicationHooks.h"
#include "ui/DisplayCheck.h"

int main(int argc, char** argv) {
    // Without a usable display the program stops before any Qt object exists, with the reason on
    // standard error and exit code 1.
    if (const auto reason = lumicord::MissingDisplayReason(); !reason.empty()) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    lumicord::CQtApplicationHooks hooks(argc, argv);
    lumicord::CApplicationApp app(hooks);
    app.InitInstance();
    const int exitCode = app.ExitInstance();
    // A start-up failure the user was told about gives 1, even though ExitInstance still ran and
    // shut the services down.
    return app.StartupFailed() ? 1 : exitCode;
}
