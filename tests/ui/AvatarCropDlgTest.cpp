// The logo crop dialog on the offscreen platform: layout and frame of a large and a small
// image, the mouse and wheel through real events, painting, Apply's file, the load-failure and
// save-failure notes, and the command-line tool's centred crop against the dialog's.
#include <QImageReader>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "LogoTestImages.h"
#include "TempFolder.h"
#include "TestSkin.h"
#include "ui/image/LogoFile.h"
#include "ui/pages/CAvatarCropDlg.h"
#include "ui/pages/CImagePreviewCtrl.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CNoteDlg.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"

using namespace lumicord;

namespace {

// Button ids of the crop dialog, passed to Button() and clicked through real mouse events.
constexpr int kApply = 1212;
constexpr int kCancel = 1211;
constexpr int kClose = 1210;

// Integer halves: the centred frame {149, 48, 89, 20} gives (193, 58), the point the wheel tests
// use.
QPoint Centre(const CropRect& r) {
    return QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

// The vertical angle delta carries the notch (120 per notch) with an empty pixel delta. sendEvent
// delivers it synchronously, so the scale has changed by the next line.
void Wheel(QWidget* widget, QPoint at, int delta) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class AvatarCropDlgTest : public QObject {
    Q_OBJECT
    CSkinPaths m_skin = test::CommittedSkinPaths();
    // Recreated in init and deleted in cleanup, so each test starts from an empty folder holding
    // only ModifyPicture.
    std::unique_ptr<TempFolder> m_folder;
    bool m_actedWhileModal = false;

    // Images go into an in/ subfolder that is created on demand. A failed write only warns and
    // still returns the path, so the fault surfaces as a load failure in the test.
    std::string SaveImage(const QImage& image, const std::string& name, const char* format) {
        const std::string path = m_folder->Path() + "in/" + name;
        std::filesystem::create_directories(m_folder->Path() + "in");
        if (!image.save(QString::fromStdString(path), format))
            qWarning("could not write %s", path.c_str());
        return path;
    }
    // The dialog is shown modelessly and driven directly; the unique_ptr deletes it when the slot
    // ends.
    std::unique_ptr<CAvatarCropDlg> Open(const std::string& path) {
        auto dialog = std::make_unique<CAvatarCropDlg>(path, m_folder->Path(), nullptr);
        dialog->show();
        return dialog;
    }
    // Runs the dialog modally, does `act` inside its loop and returns what DoModal returned;
    // m_actedWhileModal tells whether the dialog was the modal window when `act` ran.
    template <class Act> int RunModal(CAvatarCropDlg& dialog, Act act) {
        bool ran = false;
        // The dialog is the timer's context, so the call is dropped if the dialog dies first. act
        // must end the dialog, or DoModal never returns.
        QTimer::singleShot(0, &dialog, [&] {
            ran = QApplication::activeModalWidget() == &dialog;
            act();
        });
        const int result = dialog.DoModal();
        // ran is a local captured by reference, so it is copied out only after the loop has ended.
        m_actedWhileModal = ran;
        return result;
    }
    QString Title(CAvatarCropDlg& dialog) {
        return dialog.ControlAs<CTStaticGdiplus>(1131)->DrawnText();
    }

private slots:
    // Only the skin is registered here; no settings are passed.
    void initTestCase() { SetApplicationLook(nullptr, &m_skin); }
    void init() {
        m_folder = std::make_unique<TempFolder>();
        // The dialog writes its crop into ModifyPicture under the folder it is given; the
        // save-failure test passes a folder where this is missing.
        std::filesystem::create_directories(m_folder->Path() + "ModifyPicture");
    }
    void cleanup() { m_folder.reset(); }

    // 1000x200 fitted to the 387-wide preview: scale 387/1000 = 0.387, height 200 × 0.387 = 77.4 →
    // 77, top (118 − 77)/2 = 20.5 → 20. The 229x51 frame becomes 88.6 → 89 by 19.7 → 20, centred
    // at left (387 − 89)/2 = 149 and on the shown image vertically.
    void largeImageIsFittedAndCroppedTo229x51() {
        const std::string input = SaveImage(test::GradientImage(1000, 200), "logo.old.png", "png");
        CAvatarCropDlg dialog(input, m_folder->Path(), nullptr);
        QCOMPARE(dialog.size(), QSize(420, 276));
        QCOMPARE(Title(dialog), QStringLiteral("Image Cropping - [logo.old.png]"));
        CImagePreviewCtrl* preview = dialog.Preview();
        QVERIFY(preview != nullptr);
        QCOMPARE(preview->geometry(), QRect(16, 70, 387, 118));
        const LogoCropGeometry& view = preview->Geometry();
        QCOMPARE(view.Display(), (CropRect{0, 20, 387, 77}));
        QCOMPARE(view.PixelsPerImagePixel(), 0.387);
        QCOMPARE(view.Frame(), (CropRect{149, 48, 89, 20}));
        QVERIFY(dialog.Button(kApply)->isEnabled());
        QVERIFY(dialog.Button(1004)->isHidden());
        QVERIFY(dialog.Button(1005)->isHidden());
        QVERIFY(preview->SmallNoticeLines().isEmpty());

        const int result = RunModal(dialog, [&] { dialog.OnApply(); });
        QVERIFY(m_actedWhileModal);
        QCOMPARE(result, kCropOk);
        const QString written = QString::fromStdString(dialog.OutputPath());
        // The folder is escaped so its characters match literally. The name keeps the stem "logo",
        // adds three two-digit groups, and keeps the ".old.png" rest.
        QVERIFY2(QRegularExpression(
                     QRegularExpression::escape(QString::fromStdString(m_folder->Path())) +
                     QStringLiteral("ModifyPicture/logo-\\d\\d-\\d\\d-\\d\\d\\.old\\.png"))
                     .match(written)
                     .hasMatch(),
                 qPrintable(written));
        // The reader sniffs the content, which is JPEG although the name ends in .png.
        QCOMPARE(QImageReader(written).format(), QByteArray("jpeg"));
        const QImage crop(written);
        QCOMPARE(crop.size(), QSize(229, 51));
        // The frame is mapped back to image pixels: 149/0.387 ≈ 385, (48 − 20)/0.387 ≈ 72,
        // 89/0.387 ≈ 230, 20/0.387 ≈ 52. The 1.5 bound leaves room for rescaling and JPEG loss.
        QVERIFY(test::DifferenceFromGradient(crop, 149 / 0.387, 28 / 0.387, 89 / 0.387, 20 / 0.387,
                                             1000, 200) <= 1.5);
    }

    void mouseAndWheelMoveFrameAndImage() {
        auto dialog = Open(SaveImage(test::GradientImage(1000, 200), "wide.png", "png"));
        CImagePreviewCtrl* preview = dialog->Preview();
        const LogoCropGeometry& view = preview->Geometry();

        // Frame drag stops at the visible edge of the image.
        const QPoint grab = Centre(view.Frame());
        QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, grab);
        QCOMPARE(preview->cursor().shape(), Qt::SizeAllCursor);
        // The drag overshoots, and the frame is clamped to the shown image: left 387 − 89 = 298,
        // top 20 + 77 − 20 = 77.
        QTest::mouseMove(preview, grab + QPoint(400, 200));
        QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, grab + QPoint(400, 200));
        QCOMPARE(view.Frame(), (CropRect{298, 77, 89, 20}));

        // Panning carries the frame and leaves 50 pixels of the image in view.
        const QPoint onImage(20, 60);
        QTest::mouseMove(preview, onImage);
        QCOMPARE(preview->cursor().shape(), Qt::PointingHandCursor);
        QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, onImage);
        QTest::mouseMove(preview, onImage + QPoint(-30, 0));
        QCOMPARE(view.Display().left, -30);
        // The frame moves with the image: 298 − 30 = 268.
        QCOMPARE(view.Frame(), (CropRect{268, 77, 89, 20}));
        QTest::mouseMove(preview, onImage + QPoint(-1000, 0));
        QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, onImage + QPoint(-1000, 0));
        // The pan stops with 50 pixels left in view; with width 387 the image's left is then −337.
        QCOMPARE(view.Display().Right(), 50);
        QVERIFY(!view.Frame().Empty());
        QVERIFY(view.Frame().Right() <= 50);
        QTest::mouseMove(preview, QPoint(200, 5));
        QCOMPARE(preview->cursor().shape(), Qt::ArrowCursor);

        // Double-click on the image outside the frame recentres it at scale 1.0.
        QTest::mouseDClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(2, 60));
        QCOMPARE(view.Scale(), 1.0);
        QCOMPARE(view.Frame(), (CropRect{149, 48, 89, 20}));

        // Wheel: a notch a step; the 17th forward step reaches 10, the 12th backward 0.2.
        const struct {
            int delta, steps;
            double reached;
        } wheels[] = {{120, 17, 10.0}, {-120, 12, 0.2}};
        for (const auto& w : wheels) {
            preview->LoadImage(preview->ImagePath()); // what the Reset button does
            QCOMPARE(view.Scale(), 1.0);
            // Sends steps − 1 notches; the clamp only shows on the last one, at the next Wheel.
            for (int i = 1; i < w.steps; ++i)
                Wheel(preview, QPoint(193, 58), w.delta);
            QVERIFY(qFuzzyCompare(view.Scale(),
                                  std::pow(1.15, (w.delta > 0 ? 1 : -1) * (w.steps - 1))));
            Wheel(preview, QPoint(193, 58), w.delta);
            QCOMPARE(view.Scale(), w.reached);
        }
        // Half notches add up to one step.
        Wheel(preview, QPoint(193, 58), 60);
        QCOMPARE(view.Scale(), 0.2);
        Wheel(preview, QPoint(193, 58), 60);
        QCOMPARE(view.Scale(), 0.2 * 1.15);
    }

    void paintsShadeFrameAndImage() {
        auto dialog = Open(SaveImage(test::GradientImage(1000, 200), "wide.png", "png"));
        CImagePreviewCtrl* preview = dialog->Preview();
        const QImage shot = preview->grab().toImage();
        const CropRect frame = preview->Geometry().Frame();
        // Outside the image: the background under the shade (40 * 115 / 255).
        const QColor corner = shot.pixelColor(3, 3);
        QVERIFY2(std::abs(corner.red() - 18) <= 1 && corner.red() == corner.blue(),
                 qPrintable(corner.name()));
        // The frame's edge is white; inside it the image shows unshaded.
        QCOMPARE(shot.pixelColor(frame.left, frame.top + 10), QColor(Qt::white));
        const QPoint inside = Centre(frame);
        // Preview pixels map back to the image by dividing by the scale after removing the
        // 20-pixel top offset. The tolerance of 8 covers the rescaling.
        const QColor image =
            test::GradientAt(inside.x() / 0.387, (inside.y() - 20) / 0.387, 1000, 200);
        const QColor shown = shot.pixelColor(inside);
        QVERIFY2(std::abs(shown.red() - image.red()) <= 8 &&
                     std::abs(shown.green() - image.green()) <= 8,
                 qPrintable(shown.name() + QLatin1Char(' ') + image.name()));
        // On the image outside the frame it is darkened.
        const QPoint left(20, 60);
        const QColor under = test::GradientAt(left.x() / 0.387, (left.y() - 20) / 0.387, 1000, 200);
        // Darkened means below half the source green, plus 4 for rounding.
        QVERIFY(shot.pixelColor(left).green() < under.green() / 2 + 4);
    }

    void smallImageShowsTheNoticeAndKeepsItsSize() {
        auto dialog = Open(SaveImage(test::HalfTransparentImage(200, 40), "small.png", "png"));
        CImagePreviewCtrl* preview = dialog->Preview();
        const LogoCropGeometry& view = preview->Geometry();
        QVERIFY(view.Small());
        // A 200x40 image is below 229x51, so it is shown at scale 1 and centred: (387 − 200)/2 =
        // 93.5 → 93, (118 − 40)/2 = 39.
        QCOMPARE(view.Display(), (CropRect{93, 39, 200, 40}));
        QVERIFY(view.Frame().Empty());
        QCOMPARE(
            preview->SmallNoticeLines(),
            QStringList({QStringLiteral("Current image 200 \u00D7 40,less than 229\u00D751 pixel"),
                         QStringLiteral("It will be saved at its original dimensions without "
                                        "cropping.")}));
        const QImage shot = preview->grab().toImage();
        // These pixels lie just outside the image's corners (93 + 200 = 293, 39 + 40 = 79) and
        // show a (180, 180, 180) border.
        QCOMPARE(shot.pixelColor(92, 38), QColor(180, 180, 180));
        QCOMPARE(shot.pixelColor(293, 79), QColor(180, 180, 180));
        QCOMPARE(shot.pixelColor(100, 50), QColor(255, 255, 255)); // the image, unshaded
        bool yellow = false;
        bool grey = false;
        // Rows 80 to 117 lie below the shown image, where the notice is drawn; each colour only
        // has to appear somewhere.
        for (int y = 80; y < 118; ++y)
            for (int x = 0; x < 387; ++x) {
                yellow = yellow || shot.pixelColor(x, y) == QColor(255, 219, 100);
                grey = grey || shot.pixelColor(x, y) == QColor(200, 200, 200);
            }
        QVERIFY(yellow);
        QVERIFY(grey);

        // Called without a modal loop; it still writes the file, uncropped at 200x40.
        dialog->OnApply();
        const QImage saved(QString::fromStdString(dialog->OutputPath()));
        QCOMPARE(saved.size(), QSize(200, 40));
        QVERIFY(saved.pixelColor(20, 20).lightness() >= 245);
        const QColor transparent = saved.pixelColor(180, 20);
        // The transparent half comes out near black (every channel at most 8).
        QVERIFY(std::max({transparent.red(), transparent.green(), transparent.blue()}) <= 8);
    }

    void unloadableFileShowsTheNoteAndDisablesApply() {
        // Text written under a .png name, so loading fails on the content.
        const std::string input = m_folder->Write("in/notes.png", "this is not an image");
        CAvatarCropDlg dialog(input, m_folder->Path(), nullptr);
        QVERIFY(!dialog.Preview()->HasImage());
        QVERIFY(!dialog.Button(kApply)->isEnabled());
        // Queued before the loop so the note is answered with OK whenever it appears.
        CNoteDlg::setNextAnswer(kNoteOk);
        const int result = RunModal(dialog, [&] {
            dialog.OnApply(); // does nothing without an image
            QTest::mouseClick(dialog.Button(kClose), Qt::LeftButton);
        });
        QVERIFY(m_actedWhileModal);
        QCOMPARE(result, kCropCancel);
        QCOMPARE(CNoteDlg::LastShown().title, QStringLiteral("Note"));
        QCOMPARE(CNoteDlg::LastShown().message,
                 QStringLiteral("Image loading failed!Please confirm that the file format is "
                                "correct (supports PNG / JPG / BMP)."));
        QVERIFY(dialog.OutputPath().empty());
        // A failed load leaves no file behind and no output path.
        QVERIFY(std::filesystem::is_empty(m_folder->Path() + "ModifyPicture"));
    }

    void failedSaveNamesThePathAndKeepsTheDialogOpen() {
        const std::string input = SaveImage(test::GradientImage(600, 100), "logo.png", "png");
        // A folder that does not exist, so it has no ModifyPicture and the save must fail.
        const std::string elsewhere = m_folder->Path() + "no-such-folder/";
        CAvatarCropDlg dialog(input, elsewhere, nullptr);
        int result = 0;
        result = RunModal(dialog, [&] {
            CNoteDlg::setNextAnswer(kNoteOk);
            dialog.OnApply();
            // After a failed save the dialog stays open and records no output; only Cancel ends
            // it.
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.OutputPath().empty());
            QTest::mouseClick(dialog.Button(kCancel), Qt::LeftButton);
        });
        QVERIFY(m_actedWhileModal);
        QCOMPARE(result, kCropCancel);
        const QString message = CNoteDlg::LastShown().message;
        // The note names the full target path, folder, ModifyPicture and the new name.
        QVERIFY2(message.startsWith(QStringLiteral("The cropped image could not be saved to ") +
                                    QString::fromStdString(elsewhere) +
                                    QStringLiteral("ModifyPicture/logo-")),
                 qPrintable(message));
        // The dialog does not create a missing folder when saving.
        QVERIFY(!std::filesystem::exists(elsewhere));
    }

    void commandLineCropEqualsTheDialogs() {
        // Transparent parts included: both must come out black the same way.
        QImage image = test::GradientImage(900, 300).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 430; x < 470; ++x)
                image.setPixelColor(x, y, QColor(255, 0, 0, 0));
        const std::string input = SaveImage(image, "logo.png", "png");
        auto dialog = Open(input);
        dialog->OnApply();
        QVERIFY(!dialog->OutputPath().empty());

        TempFolder other;
        std::filesystem::create_directories(other.Path() + "ModifyPicture");
        std::string error;
        const std::string cli =
            SaveCenteredLogoCrop(input, other.Path(), LocalTime{2026, 1, 2, 3, 4, 5, 0}, error);
        QVERIFY2(!cli.empty(), error.c_str());
        QFile a(QString::fromStdString(dialog->OutputPath()));
        QFile b(QString::fromStdString(cli));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The two crops must be byte for byte the same file.
        QCOMPARE(a.readAll(), b.readAll());
        const QImage crop(QString::fromStdString(cli));
        // (114, 25) is the middle of the 229x51 crop and falls in the transparent band, which must
        // come out black.
        const QColor middle = crop.pixelColor(114, 25);
        QVERIFY2(std::max({middle.red(), middle.green(), middle.blue()}) <= 8,
                 qPrintable(middle.name()));
    }
};

QTEST_MAIN(AvatarCropDlgTest)
#include "AvatarCropDlgTest.moc"
