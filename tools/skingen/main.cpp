// Draws every picture of the skin folder and the application icon.
// Usage: lumicord-skingen <skin folder> <icon file>
//        lumicord-skingen --icons <hicolor folder> <icon name>
//            the icon at the desktop's usual sizes, as <folder>/<N>x<N>/apps/<icon name>.png
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <cstring>

#include "BackgroundArt.h"
#include "ButtonArt.h"
#include "GifWriter.h"
#include "GridIconArt.h"
#include "SkinPalette.h"

using namespace lumicord::skingen;

namespace {

// Cleared by any failed write or folder creation. Drawing carries on regardless, and main turns it
// into exit status 1 at the end.
bool g_ok = true;

// QImageWriter picks the format from the file name's suffix. JPEG files are written at quality 95,
// and BMP files are first converted to 24-bit RGB, which drops any alpha channel.
void Save(const QDir& dir, const QString& name, const QImage& image) {
    QImageWriter writer(dir.filePath(name));
    if (name.endsWith(QLatin1String(".jpg")))
        writer.setQuality(95);
    const QImage out =
        name.endsWith(QLatin1String(".bmp")) ? image.convertToFormat(QImage::Format_RGB888) : image;
    if (!writer.write(out)) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(dir.filePath(name)));
        g_ok = false;
    }
}

// Writes stem_normal, stem_over and stem_down, plus stem_disable when asked, all drawn by `draw`
// at one size.
void SaveFamily(const QDir& dir, const QString& stem, bool withDisable,
                QImage (*draw)(QSize, ButtonState), QSize size) {
    Save(dir, stem + QLatin1String("_normal.png"), draw(size, ButtonState::Normal));
    Save(dir, stem + QLatin1String("_over.png"), draw(size, ButtonState::Over));
    Save(dir, stem + QLatin1String("_down.png"), draw(size, ButtonState::Down));
    if (withDisable)
        Save(dir, stem + QLatin1String("_disable.png"), draw(size, ButtonState::Disable));
}

void SaveBackgrounds(const QDir& dir) {
    // Only the PNG background gets a rectangle passed to MainBackground; the two JPEG variants get
    // none.
    Save(dir, QStringLiteral("main_bk.png"), MainBackground(kBody, {QRect(247, 126, 324, 288)}));
    Save(dir, QStringLiteral("main_bk.jpg"), MainBackground(Qt::white, {}));
    Save(dir, QStringLiteral("main_bk3.jpg"), MainBackground(kBodyDim, {}));
}

void SaveButtons(const QDir& dir) {
    SaveFamily(dir, QStringLiteral("apply_btn"), true, FilledButton, QSize(67, 27));
    // The cancel button is the only family here without a disabled picture.
    SaveFamily(dir, QStringLiteral("cancel_btn"), false, OutlinedButton, QSize(71, 27));
    SaveFamily(dir, QStringLiteral("scan_btn"), true, FilledButton, QSize(218, 24));
    SaveFamily(dir, QStringLiteral("protection_btn"), true, FilledButton, QSize(142, 24));
    Save(dir, QStringLiteral("change_btn_normal.png"), ChangeButton(QSize(48, 18)));
    Save(dir, QStringLiteral("btn_close_normal.png"),
         CaptionButton(true, ButtonState::Normal, false));
    Save(dir, QStringLiteral("btn_close_normal2.png"),
         CaptionButton(true, ButtonState::Normal, true));
    Save(dir, QStringLiteral("btn_close_over.png"), CaptionButton(true, ButtonState::Over, false));
    Save(dir, QStringLiteral("btn_close_down.png"), CaptionButton(true, ButtonState::Down, false));
    Save(dir, QStringLiteral("btn_min_normal.png"),
         CaptionButton(false, ButtonState::Normal, false));
    Save(dir, QStringLiteral("btn_min_over.png"), CaptionButton(false, ButtonState::Over, false));
    Save(dir, QStringLiteral("btn_min_down.png"), CaptionButton(false, ButtonState::Down, false));
    Save(dir, QStringLiteral("btn_child_close.png"), ChildCloseButton(false));
    Save(dir, QStringLiteral("btn_child_close2.png"), ChildCloseButton(true));
    Save(dir, QStringLiteral("choose_btn_normal.png"), ChooseButton(QSize(99, 28)));
    Save(dir, QStringLiteral("btn_ini_file.png"), FileButton(QSize(209, 28), false));
    Save(dir, QStringLiteral("btn_pic_file.png"), FileButton(QSize(209, 28), true));
    Save(dir, QStringLiteral("btn_switch_on.png"), SwitchButton(true));
    Save(dir, QStringLiteral("btn_switch_off.png"), SwitchButton(false));
    Save(dir, QStringLiteral("btn_template.png"),
         OutlinedButton(QSize(124, 24), ButtonState::Normal));
    Save(dir, QStringLiteral("combox_down.png"), ComboArrow());
}

void SaveGridImages(const QDir& dir) {
    // These grid pictures are BMP files, so Save converts each to RGB888 before writing.
    Save(dir, QStringLiteral("unselect.bmp"), CheckBoxImage(CheckMark::None));
    Save(dir, QStringLiteral("select.bmp"), CheckBoxImage(CheckMark::Full));
    Save(dir, QStringLiteral("part_select.bmp"), CheckBoxImage(CheckMark::Partial));
    Save(dir, QStringLiteral("success.bmp"), StatusImage(StatusMark::Success));
    Save(dir, QStringLiteral("error.bmp"), StatusImage(StatusMark::Error));
    Save(dir, QStringLiteral("operating.bmp"), StatusImage(StatusMark::Operating));
}

void SaveAnimation(const QDir& dir) {
    QFile file(dir.filePath(QStringLiteral("wait_search.gif")));
    // An empty encoding counts as a failure, as do a file that will not open and a short write.
    const QByteArray gif = EncodeGif(WaitFrames(16, 8), WaitPalette());
    if (gif.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
        std::fprintf(stderr, "skingen: cannot write wait_search.gif\n");
        g_ok = false;
    }
}

// The application icon drawn afresh at each size a desktop theme asks for, so the small ones
// stay sharp and the large ones are not a blown-up 64-pixel picture.
int SaveThemeIcons(const QString& folder, const QString& name) {
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    for (const int size : kSizes) {
        // QString::arg fills %1 with the folder and then both %2 with the size, so folder
        // "hicolor" and size 48 give "hicolor/48x48/apps".
        const QDir dir(QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size));
        // A size whose folder cannot be created is skipped, with g_ok cleared and no message; the
        // other sizes are still written.
        if (!QDir().mkpath(dir.path()))
            g_ok = false;
        else
            Save(dir, name + QLatin1String(".png"), ApplicationIcon(size));
    }
    return g_ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so the offscreen platform is used and no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Accepts two plain arguments, or "--icons" followed by two more; anything else prints the
    // usage and exits with 2.
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[1], "--icons") == 0)) {
        std::fprintf(stderr, "usage: lumicord-skingen <skin folder> <icon file>\n"
                             "       lumicord-skingen --icons <hicolor folder> <icon name>\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--icons") == 0)
        return SaveThemeIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parents and succeeds when the folder already exists. A failure
    // here stops before any drawing, with status 1 and no message.
    if (!QDir().mkpath(dir.path()))
        return 1;
    SaveBackgrounds(dir);
    SaveButtons(dir);
    SaveGridImages(dir);
    SaveAnimation(dir);
    Save(dir, QStringLiteral("brimla_logo.bmp"), MakerWordmark(QSize(220, 48)));
    // The icon file gets the 64-pixel picture, in the format QImage::save infers from its suffix;
    // a failure only clears g_ok.
    if (!ApplicationIcon(64).save(QString::fromLocal8Bit(argv[2])))
        g_ok = false;
    return g_ok ? 0 : 1;
}
