// Rounds of a sending command: a line per round, the worst exit status, and no further round
// after one that failed for a reason other than a device.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "CliRounds.h"

using namespace lumicord::cli;

namespace {

std::string ReadBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

} // namespace

TEST(CliRounds, EachRoundReportsAndTheWorstStatusIsTheTools) {
    struct Case {
        std::vector<int> codes; // what each round returns, in order
        int rounds;
        bool given;
        int expected;
        std::string lines;
    };
    const Case cases[] = {
        {{0}, 1, false, ExitOk, ""},
        {{1}, 1, false, ExitSomeFailed, ""},
        {{0, 1, 0},
         3,
         true,
         ExitSomeFailed,
         "round 1 of 3: exit 0\nround 2 of 3: exit 1\nround 3 of 3: exit 0\n"},
        // An adapter that failed fails every round: the rounds stop there.
        {{0, ExitAdapter, 0}, 3, true, ExitAdapter, "round 1 of 3: exit 0\nround 2 of 3: exit 4\n"},
    };
    for (const Case& c : cases) {
        CliOptions o;
        o.rounds = c.rounds;
        o.roundsGiven = c.given;
        std::size_t ran = 0;
        std::FILE* out = std::tmpfile();
        const int code = RunRounds(o, out, [&] { return c.codes.at(ran++); });
        EXPECT_EQ(code, c.expected);
        EXPECT_EQ(ReadBack(out), c.lines);
    }
}

TEST(CliRounds, ResourcesAreThisProcesssOwn) {
    CliOptions o;
    o.rounds = 2;
    o.reportResources = true;
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(RunRounds(o, out, [] { return ExitOk; }), ExitOk);
    const std::string text = ReadBack(out);
    const std::regex line(
        R"(round (\d) of 2: exit 0; resident (\d+) KiB, heap (\d+) KiB, (\d+) descriptors, )"
        R"((\d+) threads\n)");
    int rounds = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        ++rounds;
        EXPECT_GT(std::stol((*it)[2]), 1000); // a process of this size holds over 1 MiB
        EXPECT_GT(std::stol((*it)[3]), 0);
        EXPECT_LT(std::stol((*it)[3]), std::stol((*it)[2]) + 1024);
        EXPECT_GE(std::stoi((*it)[4]), 3); // at least standard input, output and error
        EXPECT_GE(std::stoi((*it)[5]), 1);
    }
    EXPECT_EQ(rounds, 2) << text;
}
