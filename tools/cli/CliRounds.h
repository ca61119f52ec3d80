// Rounds of a sending command: `--repeat N` runs the whole command N times in one process
// (scan, batch, report each time), for production lines and for soak runs; after each round a
// line says how it ended and, with `--report-resources`, what the process holds.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CliArguments.h"

namespace lumicord::cli {

// The most rounds `--repeat` takes.
constexpr int kMaxRounds = 100000;

// Takes `--repeat N` or `--report-resources` at args[i] (i moves past a value); false when
// args[i] is neither.
bool TakeRoundOption(const std::vector<std::string>& args, std::size_t& i, CliOptions& o,
                     std::vector<std::string>& errors);

// The help lines of the two options.
std::string RoundsUsage();

// Runs `round` o.rounds times. After each round, when either option was given, prints
// "round K of N: exit C" (with "; resident R KiB, heap H KiB, D descriptors, T threads" when
// asked).
// Stops after a round whose exit status is 2 or more (no device outcome: the next round would
// end the same way). Returns the worst exit status of the rounds run.
int RunRounds(const CliOptions& o, std::FILE* out, const std::function<int()>& round);

} // namespace lumicord::cli
