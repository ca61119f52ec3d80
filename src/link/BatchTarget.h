// Starting a batch of transmitter jobs: the store and link a batch writes to and starts jobs
// on, and the per-device step every page and the command-line tool share (the status columns
// the job writes set to Operating, then the job started).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/MacText.h"
#include "link/TransmitJob.h"

namespace lumicord {

class AcTransmitManage;
class CSqlManagement;

// What a batch start writes to and starts jobs on.
class CBatchTarget {
public:
    virtual ~CBatchTarget() = default;
    virtual bool ResetStatuses() = 0;
    virtual bool SetLogoStatus(const std::string& mac, int code) = 0;
    virtual bool SetParaStatus(const std::string& mac, int code) = 0;
    virtual bool SetAntiTheftStatus(const std::string& mac, int code) = 0;
    // Starts one transmitter thread carrying `job` (the link tries up to 5 times); false when
    // none could be started.
    virtual bool StartJob(const TransmitJob& job) = 0;
    virtual MacAddress AdapterMac() const = 0;
};

// The program's store and discovery manager.
class CLinkBatchTarget final : public CBatchTarget {
public:
    CLinkBatchTarget(CSqlManagement& store, AcTransmitManage& manager)
        : m_store(store), m_manager(manager) {}
    bool ResetStatuses() override;
    bool SetLogoStatus(const std::string& mac, int code) override;
    bool SetParaStatus(const std::string& mac, int code) override;
    bool SetAntiTheftStatus(const std::string& mac, int code) override;
    bool StartJob(const TransmitJob& job) override;
    MacAddress AdapterMac() const override;

private:
    CSqlManagement& m_store;
    AcTransmitManage& m_manager;
};

// Sets the status columns a job of `kind` writes to Operating: logo (1), parameters (2), logo
// then parameters (3), anti-theft (4).
void MarkOperating(CBatchTarget& target, const std::string& mac, std::int32_t kind);

// One device's step of a batch: a job with the kind, paths and command of `content`, addressed
// to `device` from the adapter; the device's columns marked Operating; the job started. False
// when the job could not be started; the device then stays Operating.
bool StartDeviceJob(CBatchTarget& target, const std::string& mac, const MacAddress& device,
                    const TransmitJob& content);

struct BatchStartResult {
    int started = 0;
    std::vector<std::string> notStarted; // MAC texts whose job did not start
};

// Every status reset once, then per device in list order the step above with `content`. A text that
// does not read as a MAC gets no status and no job.
BatchStartResult StartBatch(CBatchTarget& target, const std::vector<std::string>& macs,
                            const TransmitJob& content);

} // namespace lumicord
