// The content commands of lumicord-cli: `sheet` writes the per-device spreadsheet, `configs`
// reads it back, validates it and writes one configuration file per device.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliRunner.h"
#include "content/DeviceContent.h"

namespace lumicord::cli {

// Parses the options of `sheet` and `configs` from args[from] on.
bool ParseContentArguments(const std::vector<std::string>& args, std::size_t from, CliOptions& o,
                           std::vector<std::string>& errors);

std::string ContentUsage(CliCommand command);

// Whether `path` ends in .xml or .json, in any case.
bool HasConfigExtension(const std::string& path);

// Reads the source configuration's summary into `content` (sourcePath set); prints why when
// it cannot.
bool ReadSummary(DeviceContent& content, const std::string& path, std::FILE* err);

// Reads the sheet for content.macs (sheetPath and wirelessColumns set), checks that every
// device has its row and validates those rows; content.rows then holds each device's row, in
// device order. Prints the first refusal's message when not.
bool ReadCheckedSheet(DeviceContent& content, const std::string& sheetPath, std::FILE* err);

int RunSheet(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store, std::FILE* out,
             std::FILE* err, const CliTimings& timings);
int RunConfigs(const CliOptions& o, std::FILE* out, std::FILE* err);

} // namespace lumicord::cli
