// lumicord-devsim: plays any number of link devices on one Ethernet interface.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "SimEngine.h"
#include "SimOptions.h"
#include "platform/ProgramVersion.h"

int main(int argc, char** argv) {
    using namespace lumicord::devsim;
    SimOptions options;
    std::vector<std::string> errors;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // --version is honoured only as the sole argument; anywhere else the parser reports it as
    // unknown.
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("lumicord-devsim %s\n", lumicord::ProgramVersion());
        return 0;
    }
    if (!ParseSimOptions(args, options, errors)) {
        for (const std::string& line : errors)
            std::fprintf(stderr, "lumicord-devsim: %s\n", line.c_str());
        // Status 2 marks bad arguments, and 1 marks an interface that could not be opened.
        return 2;
    }
    if (options.help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    // Without --seed, two 32-bit draws from std::random_device are mixed with the steady clock's
    // tick count into one 64-bit seed.
    if (!options.seedGiven) {
        std::random_device entropy;
        options.seed =
            (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    CSimEngine engine(options);
    if (!engine.Open())
        return 1;
    const int status = engine.Run();
    // The summary is printed whatever status Run returned.
    engine.PrintSummary(stdout);
    return status;
}
