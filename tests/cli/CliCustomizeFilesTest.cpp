// lumicord-cli customize: the files checked before the scan, and the crop of a logo too large.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "CliArguments.h"
#include "CliCustomize.h"
#include "ShellRun.h"
#include "TempFolder.h"
#include "TestBmp.h"
#include "ui/image/LogoFile.h"

using namespace lumicord;
using namespace lumicord::cli;

// CheckCustomizeFiles checks the logo, config and sheet paths and returns ExitOk, or ExitUsage
// with one message. Through its bool reference it reports whether the logo must be cropped.
TEST(CliCustomizeFiles, EveryPathIsCheckedAndALogoTooLargeIsRefusedUnlessCropped) {
    TempFolder folder;
    const std::string dir = folder.Path();
    // The limit is 229 x 51: fits is exactly that size, wide is one column over and tall is one
    // row over.
    const std::string fits = WriteTestBmp(dir + "fits.bmp", 229, 51);
    const std::string wide = WriteTestBmp(dir + "wide.bmp", 230, 51);
    const std::string tall = WriteTestBmp(dir + "tall.bmp", 100, 52);
    // A .png name with text inside, refused by its content as not a PNG, JPEG or BMP image.
    const std::string text = folder.Write("text.png", "not an image");
    const std::string config = folder.Write("c.xml", "<Config/>\n");
    const std::string sheet = folder.Write("s.xls", "sheet");
    std::filesystem::create_directories(dir + "folder.png");

    // A logo that is too large is accepted only with --crop-center. Even then, a missing config
    // refuses the whole set, as the last case shows.
    const struct {
        std::string logo;
        bool crop;
        std::string config;
        std::string sheet;
        int code;
        std::string err;
        // Expected value of the crop flag, compared only when the case is accepted.
        bool cropped = false;
    } cases[] = {
        {fits, false, config, sheet, ExitOk, ""},
        {fits, true, "", "", ExitOk, ""}, // small enough: never cropped
        {"", false, config, "", ExitOk, ""},
        {wide, true, config, sheet, ExitOk, "", true},
        {tall, true, "", "", ExitOk, "", true},
        {dir + "none.png", false, config, "", ExitUsage,
         "--logo " + dir + "none.png: no such file\n"},
        {dir + "folder.png", false, "", "", ExitUsage,
         "--logo " + dir + "folder.png: is a folder, not a file\n"},
        {text, false, "", "", ExitUsage, "not a PNG, JPEG or BMP image: " + text + "\n"},
        {wide, false, config, "", ExitUsage,
         "the logo " + wide +
             " is 230 x 51 pixels, larger than 229 x 51: crop it, or give --crop-center to send "
             "its centre\n"},
        {tall, false, "", "", ExitUsage,
         "the logo " + tall +
             " is 100 x 52 pixels, larger than 229 x 51: crop it, or give --crop-center to send "
             "its centre\n"},
        {fits, false, dir + "none.xml", "", ExitUsage,
         "--config " + dir + "none.xml: no such file\n"},
        {fits, false, config, dir + "none.xls", ExitUsage,
         "--sheet " + dir + "none.xls: no such file\n"},
        {wide, true, dir + "none.json", "", ExitUsage,
         "--config " + dir + "none.json: no such file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logo + " " + c.config + " " + c.sheet);
        CliOptions o;
        o.logoPath = c.logo;
        o.cropCenter = c.crop;
        o.configPath = c.config;
        o.sheetPath = c.sheet;
        std::FILE* err = std::tmpfile();
        // The flag starts opposite to the expected answer, so a pass proves CheckCustomizeFiles
        // set it rather than leaving it untouched.
        bool crop = !c.cropped;
        EXPECT_EQ(CheckCustomizeFiles(o, crop, err), c.code);
        EXPECT_EQ(ReadBackAndClose(err), c.err);
        if (c.code == ExitOk) {
            EXPECT_EQ(crop, c.cropped);
        }
    }
}

// LogoToSend, asked to crop, cuts the centre of a 1000 x 200 logo to 229 x 51 and saves it under
// the data folder's ModifyPicture. It returns the saved path, or an empty string with a message on
// stderr.
TEST(CliCustomizeFiles, CropCenterSavesA229By51JpegInModifyPicture) {
    TempFolder folder;
    const std::string dir = folder.Path();
    CliOptions o;
    o.logoPath = WriteTestBmp(dir + "big.logo.bmp", 1000, 200);
    o.cropCenter = true;
    o.dataFolder = dir + "data/";

    // Without the folder the save fails, and the message names the path.
    std::FILE* err = std::tmpfile();
    // ModifyPicture does not exist yet, so the save fails. rfind at position 0 serves as a prefix
    // test.
    EXPECT_EQ(LogoToSend(o, true, err), "");
    const std::string refused = ReadBackAndClose(err);
    EXPECT_EQ(refused.rfind("cannot save the cropped logo: " + dir + "data/ModifyPicture/big-", 0),
              0u)
        << refused;

    std::filesystem::create_directories(dir + "data/ModifyPicture");
    err = std::tmpfile();
    const std::string logo = LogoToSend(o, true, err);
    ASSERT_FALSE(logo.empty()) << ReadBackAndClose(err);
    EXPECT_EQ(logo.rfind(dir + "data/ModifyPicture/big-", 0), 0u) << logo;
    // The saved name keeps the source's suffix from its first full stop onward.
    EXPECT_EQ(logo.substr(logo.size() - 9), ".logo.bmp"); // hh-mm-ss before the first full stop
    const std::optional<LogoSize> size = LogoImageSize(logo);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 229);
    EXPECT_EQ(size->height, 51);
    std::ifstream saved(logo, std::ios::binary);
    // 0xFF 0xD8 is the JPEG start-of-image marker, written even under a .bmp name.
    EXPECT_EQ(saved.get(), 0xFF); // a JPEG, whatever the name says
    EXPECT_EQ(saved.get(), 0xD8);
}
