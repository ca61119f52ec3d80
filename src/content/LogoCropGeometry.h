// Where the logo crop view draws the image and the crop frame, and how mouse and wheel move
// them. Pure geometry in control pixels; the widget paints and the image library renders from it.
#pragma once

namespace lumicord {

inline constexpr int kLogoWidth = 229;
inline constexpr int kLogoHeight = 51;
// The size of the crop dialog's picture view.
inline constexpr int kCropViewWidth = 387;
inline constexpr int kCropViewHeight = 118;
inline constexpr double kCropMinScale = 0.2;
inline constexpr double kCropMaxScale = 10.0;
inline constexpr double kCropWheelFactor = 1.15;
// Pixels of the image that panning always leaves inside the view.
inline constexpr int kCropKeepVisible = 50;

// A rectangle with an exclusive right and bottom edge.
struct CropRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const {
        return !Empty() && x >= left && x < Right() && y >= top && y < Bottom();
    }
    bool operator==(const CropRect&) const = default;
};

CropRect Intersect(const CropRect& a, const CropRect& b);

struct CropPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CropPoint&) const = default;
};

// The part of the image, in image pixels, that the crop frame covers.
struct CropSource {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

enum class CropDrag { None, Frame, Pan };
enum class CropCursor { Arrow, SizeAll, PointingHand };

// x + 0.5 truncated: the rounding the frame placement uses throughout.
int RoundHalfUp(double x);

// True for an image that fits the logo area as it is and is saved at its own size.
bool IsSmallLogo(int imageWidth, int imageHeight);

class LogoCropGeometry {
public:
    // The view's client area is (0, 0, width, height).
    void SetClientSize(int width, int height);
    // A newly loaded image: scale 1.0, no pan, no remembered centre.
    void SetImage(int width, int height);
    void ClearImage();
    // The image turned 90 degrees clockwise: the remembered centre follows it, scale and pan
    // start again.
    void RotateClockwise();

    // Mouse, in client pixels.
    CropDrag Press(CropPoint at);
    void Move(CropPoint at);
    void Release();
    // True when the double-click reset the view.
    bool DoubleClick(CropPoint at);
    // `forward` is a positive wheel delta. True when the scale changed.
    bool Wheel(bool forward, CropPoint at);
    CropCursor CursorAt(CropPoint at) const;

    bool HasImage() const { return m_imageWidth > 0 && m_imageHeight > 0; }
    bool Small() const { return m_small; }
    int ImageWidth() const { return m_imageWidth; }
    int ImageHeight() const { return m_imageHeight; }
    double Scale() const { return m_scale; }
    CropPoint Pan() const { return m_pan; }
    CropRect Client() const { return CropRect{0, 0, m_clientWidth, m_clientHeight}; }
    CropRect Display() const { return m_display; }
    CropRect Frame() const { return m_frame; }
    CropDrag Dragging() const { return m_drag; }
    // Control pixels per image pixel.
    double PixelsPerImagePixel() const;
    // The image area under the frame, for the save; the whole image for a small one.
    CropSource Source() const;

private:
    void Layout();
    void PlaceFrame();
    void RememberCentre();
    CropRect VisiblePart() const;
    CropRect KeptInside(CropRect frame) const;

    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    bool m_small = false;
    double m_scale = 1.0;
    CropPoint m_pan;
    CropRect m_display;
    CropRect m_frame;
    bool m_hasCentre = false;
    double m_centreX = 0;
    double m_centreY = 0;
    CropDrag m_drag = CropDrag::None;
    CropPoint m_dragStart;
    CropRect m_frameAtStart;
    CropPoint m_panAtStart;
};

} // namespace lumicord
