// Soak: lumicord-cli runs twenty batches of a 64 KiB configuration to 1000 simulated devices
// back to back in one process (`send --repeat 20 --report-resources`) on a veth segment, and
// the figures it reports after each round (resident memory, open descriptors, threads) are
// printed, with the growth from the first round to the last. Run as root from a release build.
//   bench_soak [--cli PATH] [--devsim PATH] [--devices N] [--rounds N]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "VethSegment.h"

using namespace lumicord::testing;
using lumicord::bench::ForkExec;
using Clock = std::chrono::steady_clock;

namespace {

// One round's figures as parsed from the tool's output.
struct Round {
    int number = 0;
    int exitCode = -1;
    long residentKiB = 0;
    long heapKiB = 0;
    int descriptors = 0;
    int threads = 0;
    int succeeded = 0; // result lines of this round that read success
    int reported = 0;  // result lines of this round
    double endSeconds = 0;
};

// The round lines of the tool's output, with the result lines before each.
std::vector<Round> ReadRounds(const std::string& path) {
    // regex_match needs the whole line to fit, for example "round 3 of 20: exit 0; resident 51200
    // KiB, heap 2048 KiB, 40 descriptors, 7 threads".
    static const std::regex line(
        R"(round (\d+) of \d+: exit (\d+); resident (\d+) KiB, heap (\d+) KiB, (\d+) )"
        R"(descriptors, (\d+) threads)");
    std::ifstream in(path);
    std::vector<Round> rounds;
    Round current;
    std::string text;
    std::smatch m;
    // Result lines accumulate into `current` until a round line closes it. Result lines after the
    // last round line are dropped.
    while (std::getline(in, text)) {
        if (text.find("\tresult: ") != std::string::npos) {
            ++current.reported;
            // A result line that is not success still counts toward `reported`.
            current.succeeded += text.find("\tresult: success") != std::string::npos;
        } else if (std::regex_match(text, m, line)) {
            current.number = std::stoi(m[1]);
            current.exitCode = std::stoi(m[2]);
            current.residentKiB = std::stol(m[3]);
            current.heapKiB = std::stol(m[4]);
            current.descriptors = std::stoi(m[5]);
            current.threads = std::stoi(m[6]);
            rounds.push_back(current);
            // Resets the tallies so the next round counts only its own result lines.
            current = Round{};
        }
    }
    return rounds;
}

// Reopens and rescans the whole file on every call; a file that does not exist yet counts zero.
int CountLinesWith(const std::string& path, const std::string& needle) {
    std::ifstream in(path);
    std::string text;
    int count = 0;
    while (std::getline(in, text))
        count += text.find(needle) != std::string::npos;
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::string cli = LUMICORD_CLI_PATH;
    std::string devsim = LUMICORD_DEVSIM_PATH;
    int devices = 1000;
    int rounds = 20;
    // Options are read as flag/value pairs. An unknown flag skips its value, and a lone trailing
    // argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--cli")
            cli = argv[i + 1];
        else if (arg == "--devsim")
            devsim = argv[i + 1];
        else if (arg == "--devices")
            devices = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    std::string whyNot;
    auto segment = CVethSegment::Create(whyNot);
    if (!segment) {
        std::printf("no veth segment: %s\n", whyNot.c_str());
        return 1;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lumicord-soak-" + segment->Namespace());
    std::filesystem::create_directories(dir / "run");
    const std::string config = (dir / "config.xml").string();
    // The configuration is 64 KiB of the letter 'c'.
    std::ofstream(config, std::ios::binary) << std::string(64 * 1024, 'c');
    const std::string devsimLog = (dir / "devsim.txt").string();
    const std::string out = (dir / "cli.txt").string();

    const pid_t sim = segment->Spawn(
        {devsim, "-i", CVethSegment::DeviceInterface(), "-n", std::to_string(devices)}, devsimLog);
    // Waits at most 10 seconds, polling every 20 ms, for the simulator's log to show a line with
    // "devices on". After the deadline the run goes on regardless.
    const auto simDeadline = Clock::now() + std::chrono::seconds(10);
    while (CountLinesWith(devsimLog, "devices on") == 0 && Clock::now() < simDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::printf("lumicord-cli %s: send --config (64 KiB) --all --repeat %d to %d devices\n",
                cli.c_str(), rounds, devices);
    std::fflush(stdout);
    const auto started = Clock::now();
    // The tool writes its output to cli.txt and runs with the run folder as its working directory.
    const pid_t tool =
        ForkExec({cli, "send", "-i", CVethSegment::AppInterface(), "--config", config, "--all",
                  "--repeat", std::to_string(rounds), "--report-resources"},
                 out, (dir / "run").string());
    int status = 0;
    // Blocks until the tool exits, so `wall` covers all rounds.
    waitpid(tool, &status, 0);
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    // The simulator is stopped only after the tool has finished.
    segment->Stop(sim);

    const std::vector<Round> report = ReadRounds(out);
    std::printf("round  exit  succeeded  resident KiB  heap KiB  descriptors  threads\n");
    for (const Round& r : report)
        std::printf("%5d  %4d  %4d/%-4d  %12ld  %8ld  %11d  %7d\n", r.number, r.exitCode,
                    r.succeeded, r.reported, r.residentKiB, r.heapKiB, r.descriptors, r.threads);
    // A tool ended by a signal shows exit -1. The per-round time divides by rounds reported, not
    // rounds asked for.
    std::printf("tool exit %d, %d rounds reported, %.1f s in all (%.1f s a round)\n",
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, static_cast<int>(report.size()), wall,
                report.empty() ? 0.0 : wall / static_cast<double>(report.size()));
    // Growth needs a first and a last round, so it is printed only with two or more reported
    // rounds.
    if (report.size() >= 2) {
        const Round& first = report.front();
        const Round& last = report.back();
        // Highest resident size over all rounds, which can be higher than the last round's.
        long peak = 0;
        for (const Round& r : report)
            peak = std::max(peak, r.residentKiB);
        // Converts KiB to MiB: 1536 KiB gives 1.5.
        const auto mib = [](long kib) {
            return static_cast<double>(kib) / 1024.0;
        };
        // Growth is last minus first: 51200 KiB then 53248 KiB prints +2.0 MiB (+4.0 %).
        std::printf("after round 1: resident %.1f MiB, heap %.1f MiB, %d descriptors, %d threads\n"
                    "after round %d: resident %.1f MiB, heap %.1f MiB, %d descriptors, %d "
                    "threads\n"
                    "growth: resident %+.1f MiB (%+.1f %%), heap %+.2f MiB, %+d descriptors, %+d "
                    "threads; highest resident after any round %.1f MiB\n",
                    mib(first.residentKiB), mib(first.heapKiB), first.descriptors, first.threads,
                    last.number, mib(last.residentKiB), mib(last.heapKiB), last.descriptors,
                    last.threads, mib(last.residentKiB - first.residentKiB),
                    100.0 * static_cast<double>(last.residentKiB - first.residentKiB) /
                        static_cast<double>(first.residentKiB),
                    mib(last.heapKiB - first.heapKiB), last.descriptors - first.descriptors,
                    last.threads - first.threads, mib(peak));
    }
    // The folder is removed without throwing; a failure is ignored.
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    return 0;
}
