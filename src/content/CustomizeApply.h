// Starting a customization batch: every status reset once, then per selected device in list
// order its configuration file made (XML or JSON, from its spreadsheet row when a sheet was
// generated), its logo and/or parameter status set to Operating and one job started. A device
// whose file cannot be made ends the batch there; the devices before it keep their jobs.
#pragma once

#include <string>
#include <vector>

#include "content/DeviceContent.h"
#include "link/BatchTarget.h"

namespace lumicord {

struct CustomizeRequest {
    int mode = JobLogo;     // JobLogo, JobConfigFile or JobLogoAndConfig
    std::string logoPath;   // the logo to send (modes 1 and 3)
    std::string configName; // the configuration's name as shown; its extension picks the kind
    std::string dataFolder; // ending in '/': the files go to ModifyXml/ and ModifyJson/ in it
};

struct CustomizeApplyResult {
    int started = 0;
    std::vector<std::string> notStarted; // devices left Operating without a job
    bool stopped = false;                // a device's file could not be made
    std::string stoppedMac;              // that device
    std::string note;                    // and why, untranslated ("Modify New Xml file fail!")
};

// `content` holds the selected devices, the source configuration, its summary, the sheet path
// and the rows read from the sheet (empty when there is no sheet). With a sheet that carries
// MACs and lacks a selected device (see MissingDeviceRow) nothing happens at all: the result
// is stopped with that MAC and MissingRowNote's text, and no status is reset. Sets
// content.deviceConfigPath to the last file made.
CustomizeApplyResult StartCustomizeJobs(CBatchTarget& target, DeviceContent& content,
                                        const CustomizeRequest& request);

} // namespace lumicord
