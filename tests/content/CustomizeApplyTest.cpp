// Starting a customization batch: statuses and job kinds per mode, the per-device files, a
// device whose file cannot be made, a job that does not start, and a sheet without a device.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ContentFiles.h"
#include "RecordingTarget.h"
#include "TempFolder.h"
#include "content/CustomizeApply.h"
#include "content/JsonConfig.h"
#include "content/XmlConfig.h"
#include "records/OperateStatus.h"

using namespace lumicord;

namespace {

// Out of MAC order, so the expected calls and jobs show that list order is kept.
const std::vector<std::string> kMacs = {"02:00:00:00:00:03", "02:00:00:00:00:01",
                                        "02:00:00:00:00:02"};

// Builds the log entry the recording target keeps when a device's status column is set, e.g. logo,
// the MAC, then the number of Operating.
std::string MarkedOperating(const char* column, const std::string& mac) {
    return std::string(column) + " " + mac + " " + std::to_string(lumicord::Operating);
}

// A data folder with the two folders the per-device files go to.
struct DataFolder {
    // Both folders are created up front because the per-device files are written into them.
    DataFolder() {
        std::filesystem::create_directories(temp.Path() + "ModifyXml");
        std::filesystem::create_directories(temp.Path() + "ModifyJson");
    }
    TempFolder temp;
};

// A sheet row with only the MAC and loid set, enough to see which row reached which device.
config_value_stu RowWithLoid(const std::string& mac, const std::string& loid) {
    config_value_stu row{};
    SetField(row.mac, mac);
    SetField(row.loid, loid);
    return row;
}

} // namespace

TEST(CustomizeApply, ModesSetTheirStatusesAndJobKindsAndCopyTheSourceWithoutASheet) {
    const struct {
        int mode;
        const char* source;     // empty: no configuration
        const char* configName; // as the page shows it
        const char* folder;     // where the copies go
        std::vector<const char*> columns;
    } cases[] = {
        {JobLogo, "", "", "", {"logo"}},
        {JobConfigFile, "one-radio.xml", "      one-radio.xml", "ModifyXml/", {"para"}},
        {JobConfigFile, "one-radio.xml", "      ONE-RADIO.XML", "ModifyXml/", {"para"}},
        {JobLogoAndConfig,
         "two-radios.json",
         "      two-radios.json",
         "ModifyJson/",
         {"logo", "para"}},
    };
    // Each case gets a fresh data folder and target, so files and calls from one mode cannot leak
    // into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.configName) + " mode " + std::to_string(c.mode));
        DataFolder data;
        RecordingTarget target;
        DeviceContent content;
        content.macs = kMacs;
        // An empty source means no configuration at all, so sourcePath stays unset.
        if (*c.source)
            content.sourcePath = ContentData(c.source);
        // Config-only jobs carry no logo path; the other modes send this one.
        const std::string logo = c.mode == JobConfigFile ? "" : "/logos/logo.jpg";
        // The options are the mode, the logo path, the configuration name as the page shows it and
        // the data folder; the padded, upper-case name still leads to the ModifyXml copy.
        const CustomizeApplyResult result =
            StartCustomizeJobs(target, content, {c.mode, logo, c.configName, data.temp.Path()});
        EXPECT_EQ(result.started, 3);
        EXPECT_FALSE(result.stopped);

        // Expected order: one reset, then for each device a status mark for each column the mode
        // touches (logo, para or both), followed by its job.
        std::vector<std::string> calls = {"reset"};
        for (const std::string& mac : kMacs) {
            for (const char* column : c.columns)
                calls.push_back(MarkedOperating(column, mac));
            calls.push_back("job " + mac);
        }
        EXPECT_EQ(target.calls, calls);
        ASSERT_EQ(target.jobs.size(), 3u);
        for (std::size_t i = 0; i < kMacs.size(); ++i) {
            const TransmitJob& job = target.jobs[i];
            EXPECT_EQ(job.kind, c.mode);
            EXPECT_EQ(MacText(job.src_mac), "0A:0B:0C:0D:0E:0F");
            EXPECT_EQ(std::string(job.logo_path), logo);
            // With a source, each device gets the data folder, the subfolder and
            // DeviceFileName(mac, extension), where the extension runs from the first dot of the
            // source name, e.g. .xml; without a source the path is empty.
            const std::string expected =
                *c.source ? data.temp.Path() + c.folder +
                                DeviceFileName(kMacs[i], std::strchr(c.source, '.'))
                          : "";
            EXPECT_EQ(std::string(job.config_path), expected);
            if (*c.source) {
                // Without a sheet, the per-device file is a byte-for-byte copy of the source.
                EXPECT_EQ(ReadBytes(expected), ReadBytes(content.sourcePath));
            }
        }
    }
}

TEST(CustomizeApply, SheetRowsGoToTheirDevicesByMac) {
    DataFolder data;
    RecordingTarget target;
    DeviceContent content;
    content.macs = kMacs;
    content.sourcePath = ContentData("two-radios.json");
    std::string error;
    // The summary is read from the source file first, as it would be before a sheet is written.
    ASSERT_TRUE(ReadJsonSummary(error, content.summary, content.sourcePath));
    content.sheetPath = "sheet.xls"; // read already: only the rows matter here
    // The rows come in the order 01, 02, 03 against a selection of 03, 01, 02, and each loid ends
    // with its MAC's last two characters, e.g. loid-01.
    for (const std::string& mac : {kMacs[1], kMacs[2], kMacs[0]})
        content.rows.push_back(RowWithLoid(mac, "loid-" + mac.substr(15)));
    const CustomizeApplyResult result = StartCustomizeJobs(
        target, content, {JobConfigFile, "", "two-radios.json", data.temp.Path()});
    EXPECT_EQ(result.started, 3);
    for (const TransmitJob& job : target.jobs) {
        const std::string mac = MacText(job.dst_mac);
        config_value_stu written{};
        // Each device's written file is read back and must carry the loid of its own row, which
        // proves matching is by MAC and not by position.
        ASSERT_TRUE(ReadJsonSummary(error, written, job.config_path));
        EXPECT_EQ(FieldText(written.loid), "loid-" + mac.substr(15));
    }
}

TEST(CustomizeApply, ADeviceWhoseFileCannotBeMadeEndsTheBatchThere) {
    DataFolder data;
    RecordingTarget target;
    DeviceContent content;
    content.macs = kMacs;
    content.sourcePath = ContentData("two-radios.json");
    content.sheetPath = "sheet.xls";
    for (const std::string& mac : kMacs)
        content.rows.push_back(RowWithLoid(mac, "x"));
    // A folder where the second device's file goes: neither the copy nor the rewrite can land.
    const std::string second = data.temp.Path() + "ModifyJson/" + DeviceFileName(kMacs[1], ".json");
    std::filesystem::create_directories(second);
    const CustomizeApplyResult result = StartCustomizeJobs(
        target, content, {JobLogoAndConfig, "/l.png", "two-radios.json", data.temp.Path()});
    // The first device completes, the second stops the batch and the third is never tried.
    EXPECT_EQ(result.started, 1);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.stoppedMac, kMacs[1]);
    // The note joins a fixed line with the error text for the path that could not be written.
    EXPECT_EQ(result.note,
              "The json SaveToFile fail.\nCannot write " + second + ": Is a directory");
    // The failing device has no status mark, so its file is made before any of its columns are
    // marked.
    const std::vector<std::string> calls = {"reset", MarkedOperating("logo", kMacs[0]),
                                            MarkedOperating("para", kMacs[0]), "job " + kMacs[0]};
    EXPECT_EQ(target.calls, calls);
    // Once the batch has stopped, the third device's file is never written.
    EXPECT_FALSE(std::filesystem::exists(data.temp.Path() + "ModifyJson/" +
                                         DeviceFileName(kMacs[2], ".json")));
}

TEST(CustomizeApply, AJobThatDoesNotStartLeavesItsDeviceOperatingAndTheRestGoOn) {
    DataFolder data;
    RecordingTarget target;
    // The results show that the first device's job is the one refused.
    target.refuseJobs = 1;
    DeviceContent content;
    content.macs = kMacs;
    const CustomizeApplyResult result =
        StartCustomizeJobs(target, content, {JobLogo, "/l.png", "", data.temp.Path()});
    EXPECT_EQ(result.started, 2);
    // A refused job is reported in notStarted and does not stop the batch.
    EXPECT_EQ(result.notStarted, std::vector<std::string>{kMacs[0]});
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(target.calls.size(), 7u); // reset, then status and job for each device
    // The refused device was marked Operating before its job was refused, and no later call clears
    // that mark.
    EXPECT_EQ(target.calls[1], MarkedOperating("logo", kMacs[0]));
}

TEST(CustomizeApply, ASheetWithoutASelectedDeviceSendsAndWritesNothing) {
    DataFolder data;
    RecordingTarget target;
    DeviceContent content;
    content.macs = kMacs;
    content.sourcePath = ContentData("one-radio.xml");
    content.sheetPath = "sheet.xls";
    // Device 01 has no row, and the row for 09 belongs to no selected device, so it does not
    // count.
    content.rows = {RowWithLoid(kMacs[0], "a"), RowWithLoid(kMacs[2], "c"),
                    RowWithLoid("02:00:00:00:00:09", "z")};
    const CustomizeApplyResult result =
        StartCustomizeJobs(target, content, {JobConfigFile, "", "one-radio.xml", data.temp.Path()});
    // stoppedMac names the first selected device that has no row.
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.stoppedMac, kMacs[1]);
    EXPECT_EQ(result.note, "The spreadsheet has no row for device 02:00:00:00:00:01!");
    EXPECT_EQ(result.started, 0);
    // No reset, status, job or file: a missing row stops the batch before the store is touched.
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(std::filesystem::is_empty(data.temp.Path() + "ModifyXml"));
}
