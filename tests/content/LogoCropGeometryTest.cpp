/*
 * Tests the pure geometry behind a 387 x 118 logo cropping view and the naming of the cropped
 * output file. View sets the client size before the image, and each test then drives the geometry
 * through wheel zoom, press, move and release, double click and rotation. The checks cover the
 * display rectangle, the factor f from image to view pixels, the crop frame and the source
 * rectangle in image pixels. The expected numbers are traced by hand from a frame that covers 229
 * x 51 image pixels and is rounded half up to whole view pixels.
 */
#include "content/LogoCropGeometry.h"
#include "content/LogoOutputName.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumicord {
namespace {

constexpr int kViewWidth = 387;
constexpr int kViewHeight = 118;

// The client size is set first so that SetImage can fit the image into a known view.
LogoCropGeometry View(int imageWidth, int imageHeight) {
    LogoCropGeometry view;
    view.SetClientSize(kViewWidth, kViewHeight);
    view.SetImage(imageWidth, imageHeight);
    return view;
}

CropPoint Centre(const CropRect& r) {
    // Integer division truncates, so for a frame of width 89 at left 149 the centre is 193.
    return CropPoint{r.left + r.width / 2, r.top + r.height / 2};
}

// The frame's centre in image pixels.
std::pair<double, double> FrameCentreInImage(const LogoCropGeometry& view) {
    // Converts the frame's centre from view pixels to image pixels by taking off the display's
    // offset and dividing by f, so it can be compared across zooms and rotations.
    const CropPoint c = Centre(view.Frame());
    const double f = view.PixelsPerImagePixel();
    return {(c.x - view.Display().left) / f, (c.y - view.Display().top) / f};
}

TEST(LogoCropGeometry, FitsImageAndPlacesFrame) {
    struct Case {
        int imageWidth, imageHeight;
        CropRect display;
        double f;
        CropRect frame;
    };
    const Case cases[] = {
        // Wide: fitted to the width, 387 x 77.4 -> 77; frame round(88.6) x round(19.7).
        {1000, 200, {0, 20, 387, 77}, 0.387, {149, 48, 89, 20}},
        // Tall: fitted to the height.
        {300, 600, {164, 0, 59, 118}, 59.0 / 300, {171, 54, 45, 10}},
        // Large only by its height: the frame's width (270) is cut to the visible width.
        {200, 100, {75, 0, 236, 118}, 1.18, {75, 29, 236, 60}},
        // Exactly the view: the frame is 229 x 51 image pixels at f = 1.
        {387, 118, {0, 0, 387, 118}, 1.0, {79, 34, 229, 51}},
        // Extreme proportions (found by fuzzing): the frame keeps one pixel, not none.
        {4606279, 4, {0, 58, 387, 1}, 387.0 / 4606279, {193, 58, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.imageWidth << "x" << c.imageHeight);
        const LogoCropGeometry view = View(c.imageWidth, c.imageHeight);
        EXPECT_FALSE(view.Small());
        EXPECT_EQ(view.Display(), c.display);
        EXPECT_NEAR(view.PixelsPerImagePixel(), c.f, 1e-9);
        EXPECT_EQ(view.Frame(), c.frame);
        const CropSource source = view.Source();
        // The source rectangle is the frame converted back to image pixels, with the display's
        // left as origin.
        EXPECT_NEAR(source.x, (c.frame.left - c.display.left) / c.f, 1e-9);
        EXPECT_NEAR(source.width, c.frame.width / c.f, 1e-9);
        EXPECT_NEAR(source.height, c.frame.height / c.f, 1e-9);
    }
}

TEST(LogoCropGeometry, SmallImageIsShownAtItsOwnSizeWithoutFrame) {
    // Each size is at most 229 x 51, the frame's size in image pixels, so it is shown centred at f
    // = 1 and the whole image becomes the source.
    for (const auto& [w, h] : {std::pair{200, 40}, {229, 51}, {1, 1}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        const LogoCropGeometry view = View(w, h);
        EXPECT_TRUE(view.Small());
        EXPECT_EQ(view.Display(), (CropRect{(kViewWidth - w) / 2, (kViewHeight - h) / 2, w, h}));
        EXPECT_TRUE(view.Frame().Empty());
        const CropSource source = view.Source();
        EXPECT_EQ(source.width, w);
        EXPECT_EQ(source.height, h);
    }
    // One pixel over in either direction is enough to leave small mode.
    EXPECT_FALSE(View(230, 51).Small());
    EXPECT_FALSE(View(229, 52).Small());
}

TEST(LogoCropGeometry, WheelZoomStopsAtTheLimits) {
    LogoCropGeometry view = View(1000, 200);
    const CropPoint inside = Centre(view.Display());
    for (int step = 1; step <= 17; ++step) {
        // Each step multiplies the scale by 1.15; 1.15^16 is about 9.36 and 1.15^17 about 10.76,
        // so the 17th step is clamped to the limit of 10.
        EXPECT_TRUE(view.Wheel(true, inside)) << step;
        if (step < 17) {
            EXPECT_NEAR(view.Scale(), std::pow(1.15, step), 1e-9) << step;
        }
    }
    EXPECT_EQ(view.Scale(), 10.0);
    // At the limit a further step reports no change.
    EXPECT_FALSE(view.Wheel(true, inside));

    // Setting the image again returns the scale to 1 before zooming out.
    view.SetImage(1000, 200);
    for (int step = 1; step <= 12; ++step) {
        // Dividing by 1.15 eleven times gives about 0.215, still above 0.2, so the 12th step is
        // clamped to 0.2.
        EXPECT_TRUE(view.Wheel(false, inside)) << step;
        EXPECT_LT(view.Scale(), 1.0);
        if (step < 12) {
            EXPECT_GT(view.Scale(), 0.2) << step;
        }
    }
    EXPECT_EQ(view.Scale(), 0.2);
    EXPECT_FALSE(view.Wheel(false, inside));
}

TEST(LogoCropGeometry, WheelKeepsTheImagePointUnderTheAnchor) {
    LogoCropGeometry view = View(1000, 200);
    const CropPoint anchor{300, 60};
    const double f = view.PixelsPerImagePixel();
    // The anchor is converted to image pixels before zooming so its position can be checked under
    // the new f.
    const double imageX = (anchor.x - view.Display().left) / f;
    const double imageY = (anchor.y - view.Display().top) / f;
    const auto before = FrameCentreInImage(view);
    ASSERT_TRUE(view.Wheel(true, anchor));
    const double newF = view.PixelsPerImagePixel();
    EXPECT_NEAR(newF, 0.387 * 1.15, 0.002);
    // A tolerance of one view pixel allows for the display's position being whole pixels.
    EXPECT_NEAR(view.Display().left + imageX * newF, anchor.x, 1.0);
    EXPECT_NEAR(view.Display().top + imageY * newF, anchor.y, 1.0);
    // The frame keeps covering 229 x 51 image pixels around the same image point.
    EXPECT_EQ(view.Frame().width, RoundHalfUp(229 * newF));
    const auto after = FrameCentreInImage(view);
    // Two view pixels of rounding, converted to image pixels, plus one pixel of slack.
    EXPECT_NEAR(after.first, before.first, 2.0 / newF + 1);
    EXPECT_NEAR(after.second, before.second, 2.0 / newF + 1);
}

TEST(LogoCropGeometry, FrameDragStopsAtTheVisibleEdge) {
    LogoCropGeometry view = View(1000, 200);
    const CropRect start = view.Frame();
    ASSERT_EQ(view.Press(Centre(start)), CropDrag::Frame);
    view.Move(CropPoint{Centre(start).x + 1000, Centre(start).y + 1000});
    // The wide image's display runs from 20 to 97 vertically, so the frame's top stops at 97 - 20
    // = 77 and its left at 387 - 89 = 298.
    EXPECT_EQ(view.Frame(), (CropRect{387 - 89, 97 - 20, 89, 20}));
    view.Move(CropPoint{Centre(start).x - 1000, Centre(start).y - 1000});
    EXPECT_EQ(view.Frame(), (CropRect{0, 20, 89, 20}));
    view.Move(CropPoint{Centre(start).x + 10, Centre(start).y + 3});
    EXPECT_EQ(view.Frame(), (CropRect{start.left + 10, start.top + 3, 89, 20}));
    view.Release();
    EXPECT_EQ(view.Dragging(), CropDrag::None);

    // Zoomed in, the visible part is the whole view: the frame stops at the view's edge.
    for (int i = 0; i < 5; ++i) {
        // Each step is anchored on the frame so that the frame stays on the image while the
        // display outgrows the view.
        view.Wheel(true, Centre(view.Frame()));
    }
    ASSERT_EQ(view.Press(Centre(view.Frame())), CropDrag::Frame);
    view.Move(CropPoint{5000, 5000});
    EXPECT_EQ(view.Frame().Right(), kViewWidth);
    EXPECT_EQ(view.Frame().Bottom(), kViewHeight);
}

TEST(LogoCropGeometry, PanCarriesTheFrameAndKeepsFiftyPixelsInView) {
    LogoCropGeometry view = View(1000, 200);
    const CropRect frame = view.Frame();
    const CropPoint grab{20, 60}; // on the image, left of the frame
    // A press on the image but outside the frame starts a pan, and the cursor then shows the move
    // shape.
    ASSERT_EQ(view.Press(grab), CropDrag::Pan);
    EXPECT_EQ(view.CursorAt(grab), CropCursor::SizeAll);

    view.Move(CropPoint{grab.x + 100, grab.y + 5});
    EXPECT_EQ(view.Pan(), (CropPoint{100, 5}));
    // Panning moves the frame along with the image by the same offset.
    EXPECT_EQ(view.Frame(), (CropRect{frame.left + 100, frame.top + 5, 89, 20}));

    view.Move(CropPoint{grab.x + 2000, grab.y});
    // The pan is limited so that at least 50 pixels of the image stay in the view: 387 - 50 = 337.
    EXPECT_EQ(view.Display().left, kViewWidth - 50);
    EXPECT_EQ(view.Frame().width, 50); // cut to the visible 50 pixels

    view.Move(CropPoint{grab.x - 2000, grab.y + 2000});
    EXPECT_EQ(view.Display().Right(), 50);
    // Vertically the same limit leaves the top at 118 - 50 = 68.
    EXPECT_EQ(view.Display().top, kViewHeight - 50);
    EXPECT_FALSE(view.Frame().Empty());
    view.Release();
    EXPECT_EQ(view.Display().Right() - view.Pan().x, 387); // the pan holds the applied shift
}

TEST(LogoCropGeometry, DoubleClickOutsideTheFrameResets) {
    LogoCropGeometry view = View(1000, 200);
    const CropRect centred = view.Frame();
    view.Wheel(true, CropPoint{30, 40});
    view.Wheel(true, CropPoint{30, 40});
    view.Press(CropPoint{5, 60});
    view.Move(CropPoint{45, 70});
    view.Release();
    ASSERT_NE(view.Frame(), centred);

    // A double click on the frame or off the image changes nothing and returns false.
    EXPECT_FALSE(view.DoubleClick(Centre(view.Frame())));            // on the frame
    EXPECT_FALSE(view.DoubleClick(CropPoint{view.Display().left - 1, // beside the image
                                            view.Display().top}));
    const CropRect seen = Intersect(view.Display(), view.Client());
    const CropPoint onImage{seen.left + 2, seen.top + 2};
    ASSERT_FALSE(view.Frame().Contains(onImage.x, onImage.y));
    // Only a double click on the visible image outside the frame resets the zoom, the pan and the
    // frame.
    EXPECT_TRUE(view.DoubleClick(onImage));
    EXPECT_EQ(view.Scale(), 1.0);
    EXPECT_EQ(view.Pan(), (CropPoint{0, 0}));
    EXPECT_EQ(view.Frame(), centred);
}

TEST(LogoCropGeometry, CursorFollowsWhatIsUnderThePointer) {
    const LogoCropGeometry large = View(1000, 200);
    EXPECT_EQ(large.CursorAt(Centre(large.Frame())), CropCursor::SizeAll);
    // Outside the frame but on the image the cursor is a hand; beside the image it is an arrow.
    EXPECT_EQ(large.CursorAt(CropPoint{5, 60}), CropCursor::PointingHand);
    EXPECT_EQ(large.CursorAt(CropPoint{5, 5}), CropCursor::Arrow);
    const LogoCropGeometry small = View(200, 40);
    EXPECT_EQ(small.CursorAt(Centre(small.Display())), CropCursor::PointingHand);
    // A default geometry with no image shows an arrow everywhere.
    EXPECT_EQ(LogoCropGeometry{}.CursorAt(CropPoint{5, 5}), CropCursor::Arrow);
}

TEST(LogoCropGeometry, RotationTurnsTheRememberedCentre) {
    LogoCropGeometry view = View(1000, 200);
    view.Press(Centre(view.Frame()));
    view.Move(CropPoint{Centre(view.Frame()).x + 100, Centre(view.Frame()).y});
    view.Release();
    const auto [x, y] = FrameCentreInImage(view);
    // A clockwise turn swaps the image's size, resets the zoom and maps an image point (x, y) to
    // (200 - y, x), 200 being the old height.
    view.RotateClockwise();
    EXPECT_EQ(view.ImageWidth(), 200);
    EXPECT_EQ(view.ImageHeight(), 1000);
    EXPECT_EQ(view.Scale(), 1.0);
    const auto [rx, ry] = FrameCentreInImage(view);
    // One view pixel in image pixels, since the frame's centre is rounded to whole view pixels.
    const double tolerance = 1.0 / view.PixelsPerImagePixel();
    EXPECT_NEAR(rx, 200 - y, tolerance);
    EXPECT_NEAR(ry, x, tolerance);
}

TEST(LogoOutputName, SplitsTheNameAtItsFirstFullStop) {
    const LocalTime at{2026, 12, 12, 9, 5, 7, 0};
    // Only the name after the last slash is split at its first full stop, and the hours, minutes
    // and seconds go in as two digits each: 9, 5, 7 becomes -09-05-07.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/logo.old.png", "ModifyPicture/logo-09-05-07.old.png"},
        {"/home/u.v/logo.png", "ModifyPicture/logo-09-05-07.png"},
        {"logo.JPG", "ModifyPicture/logo-09-05-07.JPG"},
        {"/pics/logo", "ModifyPicture/logo-09-05-07"},
        {"/pics/.hidden", "ModifyPicture/-09-05-07.hidden"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(LogoOutputName(input, at), expected) << input;
    }
    EXPECT_EQ(LogoOutputName("a.png", LocalTime{2026, 1, 1, 23, 59, 58, 0}),
              "ModifyPicture/a-23-59-58.png");
}

} // namespace
} // namespace lumicord
