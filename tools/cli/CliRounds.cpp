/*
 * Handles the repeat options shared by the sending commands: TakeRoundOption reads --repeat and
 * --report-resources into CliOptions, and RunRounds runs one round callback that many times,
 * printing a status line per round when either option was given.
 */
#include "CliRounds.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "CliChecks.h"
#include "platform/ProcessResources.h"

namespace lumicord::cli {

// Returns true for either of its options even when the value is refused, so the caller neither
// reparses the argument nor takes it for a MAC; the refusal goes to errors.
bool TakeRoundOption(const std::vector<std::string>& args, std::size_t& i, CliOptions& o,
                     std::vector<std::string>& errors) {
    const std::string& arg = args[i];
    if (arg == "--report-resources") {
        o.reportResources = true;
        return true;
    }
    if (arg != "--repeat")
        return false;
    std::string value;
    if (!TakeValue(args, i, arg, value, errors))
        return true;
    char* end = nullptr;
    // Cleared so that an out-of-range value flagged by strtol through errno can be told apart from
    // leftover state.
    errno = 0;
    const long rounds = std::strtol(value.c_str(), &end, 10);
    // Refuses an empty value, trailing characters ("5x" stops at 'x'), overflow, and counts
    // outside 1..kMaxRounds, so "0" is refused.
    if (value.empty() || *end != '\0' || errno != 0 || rounds < 1 || rounds > kMaxRounds) {
        errors.push_back("--repeat takes a number of rounds from 1 to " +
                         std::to_string(kMaxRounds) + ": " + ShownArgument(value));
        return true;
    }
    o.rounds = static_cast<int>(rounds);
    o.roundsGiven = true;
    return true;
}

std::string RoundsUsage() {
    return "  --repeat N          run N rounds in one process, each a whole batch: scan, send,\n"
           "                      follow and report, then \"round K of N: exit C\"; the exit\n"
           "                      status is the worst of the rounds (stops after one of 2 or\n"
           "                      more)\n"
           "  --report-resources  add the tool's resident memory, heap in use, open descriptors\n"
           "                      and threads to each round's line\n";
}

int RunRounds(const CliOptions& o, std::FILE* out, const std::function<int()>& round) {
    int worst = ExitOk;
    // With no --repeat, o.rounds is whatever CliOptions defaults it to, and RunRounds runs exactly
    // that many rounds.
    for (int k = 1; k <= o.rounds; ++k) {
        const int code = round();
        // Exit codes rise with severity, so the maximum is the worst round: rounds ending 0, 1, 0
        // give 1.
        worst = std::max(worst, code);
        // Prints nothing on a plain run, so the command's output stays as it is without the
        // options.
        if (o.roundsGiven || o.reportResources) {
            std::fprintf(out, "round %d of %d: exit %d", k, o.rounds, code);
            if (o.reportResources) {
                const ProcessResources held = ReadProcessResources();
                std::fprintf(out, "; resident %ld KiB, heap %ld KiB, %d descriptors, %d threads",
                             held.residentKiB, held.heapKiB, held.descriptors, held.threads);
            }
            std::fputc('\n', out);
            std::fflush(out);
        }
        // An exit status of ExitUsage or above concerns no device, so the next round would end the
        // same way.
        if (code >= ExitUsage)
            break;
    }
    return worst;
}

} // namespace lumicord::cli
