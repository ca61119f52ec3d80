// A batch target that records the status writes and jobs it is given, in order.
#pragma once

#include <string>
#include <vector>

#include "link/BatchTarget.h"

class RecordingTarget : public lumicord::CBatchTarget {
public:
    bool ResetStatuses() override {
        calls.push_back("reset");
        return true;
    }
    bool SetLogoStatus(const std::string& mac, int code) override {
        calls.push_back("logo " + mac + " " + std::to_string(code));
        return true;
    }
    bool SetParaStatus(const std::string& mac, int code) override {
        calls.push_back("para " + mac + " " + std::to_string(code));
        return true;
    }
    bool SetAntiTheftStatus(const std::string& mac, int code) override {
        calls.push_back("status " + mac + " " + std::to_string(code));
        return true;
    }
    bool StartJob(const lumicord::TransmitJob& job) override {
        jobs.push_back(job);
        calls.push_back("job " + lumicord::MacText(job.dst_mac));
        return refuseJobs == 0 || --refuseJobs < 0;
    }
    lumicord::MacAddress AdapterMac() const override {
        return {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    }

    std::vector<std::string> calls;
    std::vector<lumicord::TransmitJob> jobs;
    int refuseJobs = 0; // the next this many jobs do not start
};
