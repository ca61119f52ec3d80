// The logo file functions as the command-line tool uses them: no QGuiApplication, no
// QCoreApplication, so the image plugins and QPainter must work without either.
#include "ui/image/LogoFile.h"
#include "ui/image/LogoImage.h"

#include "LogoTestImages.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <filesystem>

namespace lumicord {
namespace {

// The saved file name takes this time of day as "08-04-09", as the expected paths below show.
const LocalTime kAt{2026, 12, 12, 8, 4, 9, 0};

class LogoFileTest : public ::testing::Test {
protected:
    // Each test asserts that no QCoreApplication exists; the ModifyPicture subfolder is where
    // SaveCenteredLogoCrop writes, and the failure test passes a folder that lacks it.
    void SetUp() override {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        ASSERT_FALSE(m_folder.Path().empty());
        std::filesystem::create_directories(m_folder.Path() + "ModifyPicture");
    }
    // Writes in the given format whatever the name's extension; the failed EXPECT still returns
    // the path so the caller's checks report the failure.
    std::string Save(const QImage& image, const std::string& name, const char* format) {
        const std::string path = m_folder.Path() + name;
        EXPECT_TRUE(image.save(QFile::decodeName(path.c_str()), format)) << path;
        return path;
    }
    TempFolder m_folder;
};

TEST_F(LogoFileTest, LoadsPngJpegAndBmpByContentOnly) {
    const QImage image = test::GradientImage(300, 60);
    struct Case {
        std::string name;
        const char* format;
        bool loads;
    };
    const Case cases[] = {
        {"a.png", "png", true},         {"b.jpg", "jpeg", true}, {"c.bmp", "bmp", true},
        {"png-named.jpg", "png", true}, // the content decides, not the name
        {"e.ppm", "ppm", false},        // Qt decodes it, the dialog does not take it
    };
    for (const Case& c : cases) {
        // LogoImageSize returns an optional size that is set only for accepted formats.
        const auto size = LogoImageSize(Save(image, c.name, c.format));
        ASSERT_EQ(size.has_value(), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(size->width, 300);
            EXPECT_EQ(size->height, 60);
        }
    }
    // A 1 x 1 GIF: decodable, but not one of the logo formats.
    const std::string gif = m_folder.Write(
        "d.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                             ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                             35));
    // Qt can decode this file, so the rejection below comes from the format check and not from a
    // read failure.
    ASSERT_FALSE(QImage(QFile::decodeName(gif.c_str())).isNull());
    EXPECT_FALSE(LogoImageSize(gif));
    const std::string notImage = m_folder.Write("f.png", "not an image at all");
    EXPECT_FALSE(LogoImageSize(notImage));
    // Only the PNG signature, with nothing after it.
    const std::string truncated = m_folder.Write("g.png", "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(LogoImageSize(truncated));
    EXPECT_FALSE(LogoImageSize(m_folder.Path() + "missing.png"));
}

TEST_F(LogoFileTest, CentredCropOfALargeImageMatchesTheSourceCentre) {
    const std::string input = Save(test::GradientImage(1000, 200), "logo.old.png", "png");
    std::string error;
    const std::string written = SaveCenteredLogoCrop(input, m_folder.Path(), kAt, error);
    // The time is inserted after the part of the name before the first dot, inside ModifyPicture.
    ASSERT_EQ(written, m_folder.Path() + "ModifyPicture/logo-08-04-09.old.png") << error;

    QImageReader reader(QFile::decodeName(written.c_str()));
    EXPECT_EQ(reader.format(), "jpeg"); // JPEG whatever the extension
    const QImage crop = reader.read();
    // The source is 1000 x 200, larger than the crop, so the saved image has the frame's size.
    ASSERT_EQ(crop.size(), QSize(229, 51));
    // The centred 89 x 20 frame over the 387 x 77 view of the image, in image pixels.
    const double f = 0.387;
    const auto difference = [&](double shiftX, double shiftY) {
        return test::DifferenceFromGradient(crop, 149 / f + shiftX, 28 / f + shiftY, 89 / f, 20 / f,
                                            1000, 200);
    };
    EXPECT_LE(difference(0, 0), 1.5);
    // Two pixels off is already beyond JPEG noise.
    EXPECT_GT(difference(2, 0), 2.0);
    EXPECT_GT(difference(0, 2), 2.0);
}

TEST_F(LogoFileTest, SmallImageIsSavedAtItsOwnSizeAndTransparencyTurnsBlack) {
    const std::string input = Save(test::HalfTransparentImage(200, 40), "small.png", "png");
    std::string error;
    const std::string written = SaveCenteredLogoCrop(input, m_folder.Path(), kAt, error);
    ASSERT_FALSE(written.empty()) << error;
    const QImage saved(QFile::decodeName(written.c_str()));
    // 200 x 40 is smaller than the 229 x 51 frame, so the image keeps its own size.
    ASSERT_EQ(saved.size(), QSize(200, 40));
    EXPECT_FALSE(saved.hasAlphaChannel());
    const QColor left = saved.pixelColor(20, 20);
    const QColor right = saved.pixelColor(180, 20);
    EXPECT_GE(left.lightness(), 245);
    // The transparent half comes out near black, not as its hidden red, and the saved image has no
    // alpha channel.
    EXPECT_LE(std::max({right.red(), right.green(), right.blue()}), 8);
}

TEST_F(LogoFileTest, FailuresNameThePath) {
    const std::string input = Save(test::GradientImage(1000, 200), "logo.png", "png");
    std::string error;
    const std::string noFolder = m_folder.Path() + "elsewhere/";
    // A missing output folder gives an empty result, and the error names the full path it tried to
    // write.
    EXPECT_TRUE(SaveCenteredLogoCrop(input, noFolder, kAt, error).empty());
    EXPECT_NE(error.find(noFolder + "ModifyPicture/logo-08-04-09.png"), std::string::npos) << error;

    error.clear();
    const std::string text = m_folder.Write("text.png", "plain text");
    EXPECT_TRUE(SaveCenteredLogoCrop(text, m_folder.Path(), kAt, error).empty());
    // An unreadable input gives an empty result, and the error names the input path.
    EXPECT_NE(error.find(text), std::string::npos) << error;
}

TEST_F(LogoFileTest, RenderAndSaveNeedNoApplicationObject) {
    // QPainter's smooth transformation on QImage, and the JPEG plugin both ways.
    const QImage crop =
        RenderLogoCrop(test::GradientImage(500, 100), CropSource{10, 10, 229, 51}, false);
    ASSERT_EQ(crop.size(), QSize(229, 51));
    EXPECT_LE(test::DifferenceFromGradient(crop, 10, 10, 229, 51, 500, 100), 1.0);
    const std::string path = m_folder.Path() + "out.jpg";
    QString reason;
    // SaveLogoJpeg reports failure through its return value and fills reason.
    ASSERT_TRUE(SaveLogoJpeg(crop, QFile::decodeName(path.c_str()), reason))
        << reason.toStdString();
    EXPECT_EQ(QImageReader(QFile::decodeName(path.c_str())).format(), "jpeg");
    EXPECT_EQ(QImage(QFile::decodeName(path.c_str())).size(), QSize(229, 51));
}

} // namespace
} // namespace lumicord
