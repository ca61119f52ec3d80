/*
 * Builds the anti-theft content once and hands it to the shared batch start.
 */
#include "link/AntiTheftApply.h"

namespace lumicord {

BatchStartResult StartAntiTheftJobs(CBatchTarget& target, const std::vector<std::string>& macs,
                                    const std::string& commandText) {
    // A command exactly kJobCommandSize long is refused too, so at most kJobCommandSize - 1 bytes
    // reach the job.
    if (commandText.size() >= kJobCommandSize) {
        target.ResetStatuses();
        return BatchStartResult{0, macs};
    }
    TransmitJob content = MakeTransmitJob({}, {}, JobAntiTheft);
    SetJobText(content.command_text, sizeof content.command_text, commandText);
    return StartBatch(target, macs, content);
}

} // namespace lumicord
