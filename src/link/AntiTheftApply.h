// Starting an anti-theft batch: every status reset once, then per device in list order its
// anti-theft status set to Operating and one job of kind 4 carrying the command started.
#pragma once

#include <string>
#include <vector>

#include "link/BatchTarget.h"

namespace lumicord {

// `macs` are MAC texts; one that does not read as a MAC gets no status and no job. A command
// too long for the job record is not cut: no job starts and every device is listed as not
// started (the statuses are still reset).
BatchStartResult StartAntiTheftJobs(CBatchTarget& target, const std::vector<std::string>& macs,
                                    const std::string& commandText);

} // namespace lumicord
