// What lumicord-cli checks before it scans or sends: every file named on the command line
// can be used, and the adapter can be captured on. Each refusal is one line on the error
// stream that names what is wrong, and nothing goes out on the segment.
#pragma once

#include <cstdio>
#include <string>

#include "CliArguments.h"

#include "link/LocalAdapter.h"

namespace lumicord {
class AcTransmitManage;
} // namespace lumicord

namespace lumicord::cli {

// Whether `wanted` names `adapter`: its interface name or its display text.
bool IsAdapterNamed(const local_adapter_stu& adapter, const std::string& wanted);

// How much of an argument an error line echoes.
constexpr std::size_t kShownArgumentLength = 60;

// `argument` as an error line shows it: its first kShownArgumentLength characters and "..."
// when it is longer, control characters as '?'.
std::string ShownArgument(const std::string& argument);

// Why the file `path` cannot be sent or read ("no such file", "is empty", ...); empty when
// it can.
std::string InputFileProblem(const std::string& path);

// Why `path` cannot be written as a new or replaced file; empty when it can.
std::string OutputFileProblem(const std::string& path);

// Why files cannot be written into the folder `path`; empty when they can.
std::string OutputFolderProblem(const std::string& path);

// Whether the file of `option` can be read; when not, "OPTION PATH: reason" on `err`.
bool CheckInputFile(const char* option, const std::string& path, std::FILE* err);

// Every --logo, --config, --sheet and --out of the command. ExitUsage with one line on `err`
// for the first refused.
int CheckFiles(const CliOptions& o, std::FILE* err);

// For a command that scans: the adapter exists and its capture device opens. ExitAdapter with
// the reason on `err` (and, for missing capture rights, how to grant them) when not.
int CheckCapture(const CliOptions& o, AcTransmitManage& manager, std::FILE* err);

// The files, then the capture: what runs before any command does.
int CheckBeforeRun(const CliOptions& o, AcTransmitManage& manager, std::FILE* err);

// After `scan` ended with `exitCode`: says on `err` when no device answered.
void NoteEmptyScan(const CliOptions& o, const AcTransmitManage& manager, int exitCode,
                   std::FILE* err);

} // namespace lumicord::cli
