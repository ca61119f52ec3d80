// Starting a program of the build (the tool, the simulator) as a child of a benchmark.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace lumicord::bench {

// Starts `argv` in this thread's network namespace with its output into `outputPath`; with a
// `runtimeDir`, its single-instance lock goes there, so no other run on the machine holds it.
inline pid_t ForkExec(const std::vector<std::string>& argv, const std::string& outputPath,
                      const std::string& runtimeDir = {}) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (!runtimeDir.empty())
            setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

} // namespace lumicord::bench
