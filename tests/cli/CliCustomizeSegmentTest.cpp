// lumicord-cli customize on the veth segment against lumicord-devsim: a logo too large sent as
// its centred crop and an XML configuration rewritten per device from an edited sheet; and a
// sheet without a selected device, which sends nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "CliRunner.h"
#include "ManagerSegment.h"
#include "ShellRun.h"
#include "TestBmp.h"
#include "content/DeviceSheet.h"
#include "content/XlsBook.h"
#include "content/XmlConfig.h"
#include "platform/TextConversion.h"
#include "ui/image/LogoFile.h"

using namespace lumicord;
using namespace lumicord::cli;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// Where devsim keeps what device `n` received of `kind` (config, logo).
std::string Received(const std::filesystem::path& outDir, int n, const char* kind) {
    std::string name = ManagerSegment::DeviceMacText(n);
    std::replace(name.begin(), name.end(), ':', '-');
    return (outDir / (name + "." + kind)).string();
}

} // namespace

class CliCustomizeSegment : public ManagerSegment {
protected:
    void SetUp() override {
        ManagerSegment::SetUp();
        m_data = (m_dir / "data").string() + "/";
        for (const char* folder : {"ModifyXml", "ModifyJson", "ModifyPicture"})
            std::filesystem::create_directories(m_data + folder);
    }

    ToolRun Customize(std::vector<std::string> args) {
        args.insert(args.begin(), {"customize", "-i", CVethSegment::AppInterface()});
        CliOptions options;
        std::vector<std::string> errors;
        EXPECT_TRUE(ParseCliArguments(args, options, errors));
        options.dataFolder = m_data;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int code = RunCli(options, *m_manager, *m_store, out, err, CliTimings{100ms});
        return {code, ReadBackAndClose(out), ReadBackAndClose(err)};
    }

    // The sheet for `macs` as the page writes it (the devices' reported wireless values in it),
    // then `loid` and `ssid_2.4g` of each row set for the device in it.
    std::string EditedSheet(const std::vector<int>& devices) {
        const std::string templatePath = (m_dir / "Template.xls").string();
        XlsBook empty;
        empty.AddSheet(u"Sheet1");
        EXPECT_TRUE(empty.Save(templatePath));
        DeviceContent content;
        for (const int n : devices)
            content.macs.push_back(DeviceMacText(n));
        EXPECT_TRUE(ReadXmlSummary(content.summary, m_source));
        const std::string sheetPath = (m_dir / "devices.xls").string();
        std::string note;
        EXPECT_TRUE(WriteDeviceSheetTo(content, *m_store, templatePath, sheetPath, note)) << note;

        XlsBook book;
        EXPECT_TRUE(book.Load(sheetPath));
        XlsSheet& cells = *book.GetSheet(0);
        std::uint32_t loid = 0, ssid = 0;
        for (std::uint32_t c = 0; c < 40; ++c) {
            const std::u16string header = cells.ReadStr(0, c).value_or(u"");
            loid = header == u"loid" ? c : loid;
            ssid = header == u"ssid_2.4g" ? c : ssid;
        }
        EXPECT_TRUE(loid != 0 && ssid != 0);
        for (std::size_t r = 0; r < devices.size(); ++r) {
            const std::u16string n = Utf8ToUtf16(std::to_string(devices[r]));
            cells.WriteStr(static_cast<std::uint32_t>(r + 1), loid, u"loid-dev" + n);
            cells.WriteStr(static_cast<std::uint32_t>(r + 1), ssid, u"shop-" + n);
        }
        EXPECT_TRUE(book.Save(sheetPath));
        return sheetPath;
    }

    std::string m_data;
    const std::string m_source = std::string(LUMICORD_CONTENT_DATA) + "/one-radio.xml";
};

TEST_F(CliCustomizeSegment, CroppedLogoAndEachDevicesOwnConfiguration) {
    StartSimulator({"-n", "3"});
    ASSERT_TRUE(DiscoverAll(3));
    const std::string logo = WriteTestBmp((m_dir / "wide.bmp").string(), 600, 120);

    // A sheet made for two of the three: nothing is made or sent, no status is touched.
    std::string sheet = EditedSheet({2, 1});
    ToolRun run = Customize({"--logo", logo, "--crop-center", "--config", m_source, "--sheet",
                             sheet, DeviceMacText(1), DeviceMacText(2), DeviceMacText(3)});
    EXPECT_EQ(run.code, ExitSomeFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("The spreadsheet has no row for device " + DeviceMacText(3) + "!\n"),
              std::string::npos)
        << run.err;
    // With --all the sheet is checked against the devices the scan found.
    run = Customize({"--config", m_source, "--sheet", sheet, "--all"});
    EXPECT_EQ(run.code, ExitSomeFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "The spreadsheet has no row for device " + DeviceMacText(3) + "!\n");
    EXPECT_TRUE(std::filesystem::is_empty(m_data + "ModifyXml"));
    EXPECT_TRUE(std::filesystem::is_empty(m_data + "ModifyPicture"));
    EXPECT_FALSE(std::filesystem::exists(OutDir()) && !std::filesystem::is_empty(OutDir()));

    // The sheet in another order than the devices: rows go by MAC.
    sheet = EditedSheet({3, 1, 2});
    run = Customize({"--logo", logo, "--crop-center", "--config", m_source, "--sheet", sheet,
                     DeviceMacText(1), DeviceMacText(2), DeviceMacText(3)});
    ASSERT_EQ(run.code, ExitOk) << run.out << run.err;
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(run.out.find(DeviceMacText(n) +
                               "\tconfig: Operate success\tlogo: Operate success\tanti-theft: "
                               "Wait operate\tresult: success\n"),
                  std::string::npos)
            << run.out;

    // Every device received the same 229 x 51 JPEG: the crop saved in ModifyPicture/.
    const std::vector<std::filesystem::directory_entry> crops(
        std::filesystem::directory_iterator(m_data + "ModifyPicture"), {});
    ASSERT_EQ(crops.size(), 1u);
    const std::string crop = ReadWholeFile(crops[0].path());
    const std::optional<LogoSize> size = LogoImageSize(crops[0].path().string());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 229);
    EXPECT_EQ(size->height, 51);
    ASSERT_GE(crop.size(), 2u);
    EXPECT_EQ(crop.substr(0, 2), "\xFF\xD8");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(DeviceMacText(n));
        EXPECT_EQ(ReadWholeFile(Received(OutDir(), n, "logo")), crop);
        const std::string config = ReadWholeFile(Received(OutDir(), n, "config"));
        const std::string id = std::to_string(n);
        EXPECT_NE(config.find("<Value Name=\"LOID\" Value=\"loid-dev" + id + "\"/>\r\n"),
                  std::string::npos)
            << config;
        EXPECT_NE(config.find("<Value Name=\"ssid\" Value=\"shop-" + id + "\"/>\r\n"),
                  std::string::npos);
        // Untouched cells write back the source's values.
        EXPECT_NE(config.find("<Value Name=\"LOID_PASSWD\" Value=\"lpw-1\"/>\r\n"),
                  std::string::npos);
        EXPECT_EQ(config,
                  ReadWholeFile(m_data + "ModifyXml/" + DeviceFileName(DeviceMacText(n), ".xml")));
    }

    // A sheet made for all three serves device 3 alone: its row is the third, found by MAC.
    sheet = EditedSheet({1, 2, 3});
    std::filesystem::remove(m_data + "ModifyXml/" + DeviceFileName(DeviceMacText(3), ".xml"));
    run = Customize({"--config", m_source, "--sheet", sheet, DeviceMacText(3)});
    ASSERT_EQ(run.code, ExitOk) << run.out << run.err;
    EXPECT_NE(ReadWholeFile(m_data + "ModifyXml/" + DeviceFileName(DeviceMacText(3), ".xml"))
                  .find("<Value Name=\"LOID\" Value=\"loid-dev3\"/>\r\n"),
              std::string::npos);
}
