/*
 * Binds the batch interface to the store and discovery manager, each override forwarding one call.
 * It also holds the per-device step: build the job from the adapter address and the content's
 * texts, mark the columns its kind writes as Operating, then start it. StartBatch resets statuses
 * once and runs that step per MAC text in list order.
 */
#include "link/BatchTarget.h"

#include <cstring>
#include <optional>

#include "link/AcTransmitManage.h"
#include "records/CSqlManagement.h"
#include "records/OperateStatus.h"

namespace lumicord {

bool CLinkBatchTarget::ResetStatuses() {
    return m_store.ResetStatuses();
}

bool CLinkBatchTarget::SetLogoStatus(const std::string& mac, int code) {
    return m_store.SetLogoStatus(mac, code);
}

bool CLinkBatchTarget::SetParaStatus(const std::string& mac, int code) {
    return m_store.SetParaStatus(mac, code);
}

bool CLinkBatchTarget::SetAntiTheftStatus(const std::string& mac, int code) {
    return m_store.SetAntiTheftStatus(mac, code);
}

bool CLinkBatchTarget::StartJob(const TransmitJob& job) {
    return m_manager.StartTransmitJob(job);
}

MacAddress CLinkBatchTarget::AdapterMac() const {
    return m_manager.AdapterMac();
}

// JobAntiTheft touches only its own column; otherwise JobConfigFile skips the logo column and
// JobLogo skips the parameters column, and any other kind sets both.
void MarkOperating(CBatchTarget& target, const std::string& mac, std::int32_t kind) {
    if (kind == JobAntiTheft) {
        target.SetAntiTheftStatus(mac, Operating);
        return;
    }
    if (kind != JobConfigFile)
        target.SetLogoStatus(mac, Operating);
    if (kind != JobLogo)
        target.SetParaStatus(mac, Operating);
}

bool StartDeviceJob(CBatchTarget& target, const std::string& mac, const MacAddress& device,
                    const TransmitJob& content) {
    // The fresh job takes the device and adapter addresses; the three fixed-size text fields are
    // copied whole from content, padding included.
    TransmitJob job = MakeTransmitJob(device, target.AdapterMac(), content.kind);
    std::memcpy(job.config_path, content.config_path, sizeof job.config_path);
    std::memcpy(job.logo_path, content.logo_path, sizeof job.logo_path);
    std::memcpy(job.command_text, content.command_text, sizeof job.command_text);
    MarkOperating(target, mac, job.kind);
    return target.StartJob(job);
}

BatchStartResult StartBatch(CBatchTarget& target, const std::vector<std::string>& macs,
                            const TransmitJob& content) {
    BatchStartResult result;
    target.ResetStatuses();
    for (const std::string& mac : macs) {
        const std::optional<MacAddress> device = ParseMacText(mac);
        // A text that fails to parse short-circuits, so StartDeviceJob and its status writes never
        // run for it.
        if (device && StartDeviceJob(target, mac, *device, content))
            ++result.started;
        else
            result.notStarted.push_back(mac);
    }
    return result;
}

} // namespace lumicord
