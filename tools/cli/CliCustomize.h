// lumicord-cli customize: what Apply on the device customization page does, for scripts and
// production lines. A logo and/or a configuration (rewritten per device from a sheet, or
// copied) go to each device, then the batch is followed as `send` follows it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliRunner.h"

namespace lumicord::cli {

// Parses the options of `customize` from args[from] on.
bool ParseCustomizeArguments(const std::vector<std::string>& args, std::size_t from, CliOptions& o,
                             std::vector<std::string>& errors);

std::string CustomizeUsage();

// The checks made before the scan: the logo, the configuration and the sheet exist and can be
// read, and the logo is an image that fits the logo area, or --crop-center asks for its crop.
// ExitOk with `crop` set when the logo is to be cropped; ExitUsage with a line naming the path
// on `err`.
int CheckCustomizeFiles(const CliOptions& o, bool& crop, std::FILE* err);

// The logo to send: the file given, or with `crop` its centre as the crop dialog gives it,
// saved in ModifyPicture/ of the data folder. Empty, with the reason on `err`, when the crop
// cannot be saved.
std::string LogoToSend(const CliOptions& o, bool crop, std::FILE* err);

int RunCustomize(const CliOptions& o, AcTransmitManage& manager, CSqlManagement& store,
                 std::FILE* out, std::FILE* err, const CliTimings& timings);

} // namespace lumicord::cli
