/*
 * Keeps the geometry for cropping a logo from an image shown in a view. It tracks where the image
 * is drawn at its current zoom and pan, and a crop frame of kLogoWidth by kLogoHeight image pixels
 * placed over it; an image no larger than the logo gets no frame and is used whole. Every change
 * of view size, image, zoom or pan follows the same order: RememberCentre stores the frame centre
 * in image pixels, the state changes, Layout recomputes the drawn rectangle, and PlaceFrame puts
 * the frame back over the same image point. Press, Move and Release drag either the frame or the
 * image, and Source converts the frame back to image coordinates.
 */
#include "content/LogoCropGeometry.h"

#include <algorithm>

namespace lumicord {

// Rectangles that only touch, or do not meet, give an empty rectangle.
CropRect Intersect(const CropRect& a, const CropRect& b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.Right(), b.Right());
    const int bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top) {
        return {};
    }
    return CropRect{left, top, right - left, bottom - top};
}

// Truncates x + 0.5, so for non-negative x, 2.5 gives 3 and 2.4 gives 2.
int RoundHalfUp(double x) {
    return static_cast<int>(x + 0.5);
}

bool IsSmallLogo(int imageWidth, int imageHeight) {
    return imageWidth <= kLogoWidth && imageHeight <= kLogoHeight;
}

void LogoCropGeometry::SetClientSize(int width, int height) {
    RememberCentre();
    m_clientWidth = std::max(width, 0);
    m_clientHeight = std::max(height, 0);
    Layout();
    PlaceFrame();
}

void LogoCropGeometry::SetImage(int width, int height) {
    m_imageWidth = std::max(width, 0);
    m_imageHeight = std::max(height, 0);
    m_scale = 1.0;
    m_pan = {};
    m_hasCentre = false;
    m_drag = CropDrag::None;
    m_small = HasImage() && IsSmallLogo(m_imageWidth, m_imageHeight);
    Layout();
    PlaceFrame();
}

void LogoCropGeometry::ClearImage() {
    SetImage(0, 0);
}

// A point (x, y) of the old image lands at (oldHeight - y, x) after the turn. In a 200 by 100
// image, the centre (50, 20) becomes (80, 50) in the new 100 by 200 image.
void LogoCropGeometry::RotateClockwise() {
    if (!HasImage()) {
        return;
    }
    RememberCentre();
    const double oldHeight = m_imageHeight;
    if (m_hasCentre) {
        const double x = m_centreX;
        m_centreX = oldHeight - m_centreY;
        m_centreY = x;
    }
    std::swap(m_imageWidth, m_imageHeight);
    m_scale = 1.0;
    m_pan = {};
    m_drag = CropDrag::None;
    m_small = IsSmallLogo(m_imageWidth, m_imageHeight);
    Layout();
    PlaceFrame();
}

double LogoCropGeometry::PixelsPerImagePixel() const {
    if (!HasImage() || m_display.width <= 0) {
        return 0.0;
    }
    return static_cast<double>(m_display.width) / m_imageWidth;
}

void LogoCropGeometry::Layout() {
    if (!HasImage()) {
        m_display = {};
        return;
    }
    const double clientW = m_clientWidth;
    const double clientH = m_clientHeight;
    double width = m_imageWidth * m_scale;
    double height = m_imageHeight * m_scale;
    const bool fitsAsIs = m_imageWidth <= m_clientWidth && m_imageHeight <= m_clientHeight;
    // Large images, and a small one at scale 1 that does not fit, are fitted to the view. A small
    // image that fits, or any small image once zoomed, is drawn at its own size times the scale. A
    // 400 by 300 view and an 800 by 400 image give a 400 by 200 fit.
    if (!m_small || (m_scale == 1.0 && !fitsAsIs)) {
        // Fit keeping the aspect ratio; a large image is then scaled.
        double fitW = clientW;
        double fitH = clientW * m_imageHeight / m_imageWidth;
        if (fitH > clientH) {
            fitH = clientH;
            fitW = clientH * m_imageWidth / m_imageHeight;
        }
        const double scale = m_small ? 1.0 : m_scale;
        width = fitW * scale;
        height = fitH * scale;
    }
    m_display.width = std::max(static_cast<int>(width), 1);
    m_display.height = std::max(static_cast<int>(height), 1);
    // Centred in the view, then shifted by the pan; in the example above the image is placed at
    // top 50.
    m_display.left = (m_clientWidth - m_display.width) / 2 + m_pan.x;
    m_display.top = (m_clientHeight - m_display.height) / 2 + m_pan.y;

    // Keep at least kCropKeepVisible pixels of the image inside the view.
    int shiftX = 0;
    if (m_display.left > m_clientWidth - kCropKeepVisible) {
        shiftX = m_clientWidth - kCropKeepVisible - m_display.left;
    } else if (m_display.Right() < kCropKeepVisible) {
        shiftX = kCropKeepVisible - m_display.Right();
    }
    int shiftY = 0;
    if (m_display.top > m_clientHeight - kCropKeepVisible) {
        shiftY = m_clientHeight - kCropKeepVisible - m_display.top;
    } else if (m_display.Bottom() < kCropKeepVisible) {
        shiftY = kCropKeepVisible - m_display.Bottom();
    }
    // The correction is also added to the pan, so the next Layout starts from the pulled-back
    // position.
    m_display.left += shiftX;
    m_display.top += shiftY;
    m_pan.x += shiftX;
    m_pan.y += shiftY;
}

CropRect LogoCropGeometry::VisiblePart() const {
    return Intersect(m_display, Client());
}

CropRect LogoCropGeometry::KeptInside(CropRect frame) const {
    const CropRect visible = VisiblePart();
    if (visible.Empty() || frame.Empty()) {
        return {};
    }
    // Slides the frame back inside the visible part of the image; a frame larger than that part is
    // then cut down by the intersection.
    if (frame.Right() > visible.Right()) {
        frame.left -= frame.Right() - visible.Right();
    } else if (frame.left < visible.left) {
        frame.left = visible.left;
    }
    if (frame.Bottom() > visible.Bottom()) {
        frame.top -= frame.Bottom() - visible.Bottom();
    } else if (frame.top < visible.top) {
        frame.top = visible.top;
    }
    return Intersect(frame, visible);
}

void LogoCropGeometry::PlaceFrame() {
    m_frame = {};
    if (!HasImage() || m_small) {
        return;
    }
    const CropRect visible = VisiblePart();
    if (visible.Empty()) {
        return;
    }
    const double f = PixelsPerImagePixel();
    // At least one pixel: an image of extreme proportions would otherwise get no frame at all
    // and Apply would save an empty crop.
    const int width = std::clamp(RoundHalfUp(kLogoWidth * f), 1, visible.width);
    const int height = std::clamp(RoundHalfUp(kLogoHeight * f), 1, visible.height);
    int centreX = m_display.left + m_display.width / 2;
    int centreY = m_display.top + m_display.height / 2;
    // A remembered centre in image pixels is turned back into view pixels, so the frame follows
    // the image through zoom, pan and resizing.
    if (m_hasCentre) {
        centreX = m_display.left + RoundHalfUp(m_centreX * f);
        centreY = m_display.top + RoundHalfUp(m_centreY * f);
    }
    m_frame = KeptInside(CropRect{centreX - width / 2, centreY - height / 2, width, height});
}

void LogoCropGeometry::RememberCentre() {
    if (m_frame.Empty() || m_display.Empty() || !HasImage()) {
        return;
    }
    const double f = PixelsPerImagePixel();
    // Kept in image pixels so it survives changes of scale. With the display's left edge at 10,
    // 0.5 view pixels per image pixel and a frame centre at view x 60, the centre is image x 100.
    m_centreX = (m_frame.left + m_frame.width / 2 - m_display.left) / f;
    m_centreY = (m_frame.top + m_frame.height / 2 - m_display.top) / f;
    m_hasCentre = true;
}

CropDrag LogoCropGeometry::Press(CropPoint at) {
    m_drag = CropDrag::None;
    if (!HasImage()) {
        return m_drag;
    }
    m_dragStart = at;
    // The frame takes precedence over the image beneath it; a small image has no frame to drag.
    if (!m_small && m_frame.Contains(at.x, at.y)) {
        m_drag = CropDrag::Frame;
        m_frameAtStart = m_frame;
    } else if (m_display.Contains(at.x, at.y)) {
        m_drag = CropDrag::Pan;
        m_panAtStart = m_pan;
    }
    return m_drag;
}

void LogoCropGeometry::Move(CropPoint at) {
    const int dx = at.x - m_dragStart.x;
    const int dy = at.y - m_dragStart.y;
    if (m_drag == CropDrag::Frame) {
        // Offsets are measured from the press, so the frame moves from where it was at the press
        // rather than in increments.
        CropRect moved = m_frameAtStart;
        moved.left += dx;
        moved.top += dy;
        m_frame = KeptInside(moved);
    } else if (m_drag == CropDrag::Pan) {
        // The centre is stored before the pan changes, so PlaceFrame carries the frame along with
        // the image.
        RememberCentre();
        m_pan = CropPoint{m_panAtStart.x + dx, m_panAtStart.y + dy};
        Layout();
        PlaceFrame();
    }
}

void LogoCropGeometry::Release() {
    if (m_drag == CropDrag::None) {
        return;
    }
    m_drag = CropDrag::None;
    // Records where the frame ended up, so later layouts keep it there.
    RememberCentre();
}

bool LogoCropGeometry::DoubleClick(CropPoint at) {
    if (!HasImage() || !m_display.Contains(at.x, at.y) || m_frame.Contains(at.x, at.y)) {
        return false;
    }
    // Forgetting the centre puts the frame back in the middle of the image.
    m_scale = 1.0;
    m_pan = {};
    m_hasCentre = false;
    Layout();
    PlaceFrame();
    return true;
}

bool LogoCropGeometry::Wheel(bool forward, CropPoint at) {
    if (!HasImage()) {
        return false;
    }
    CropPoint anchor = at;
    // A wheel turned outside the image zooms about the image's centre.
    if (!m_display.Contains(at.x, at.y)) {
        anchor =
            CropPoint{m_display.left + m_display.width / 2, m_display.top + m_display.height / 2};
    }
    const double f = PixelsPerImagePixel();
    const double imageX = (anchor.x - m_display.left) / f;
    const double imageY = (anchor.y - m_display.top) / f;

    double scale = forward ? m_scale * kCropWheelFactor : m_scale / kCropWheelFactor;
    scale = std::clamp(scale, kCropMinScale, kCropMaxScale);
    // At either scale limit nothing changes and false is returned.
    if (scale == m_scale) {
        return false;
    }
    RememberCentre();
    m_scale = scale;
    Layout();
    const double newF = PixelsPerImagePixel();
    // Shifts the pan so that the image pixel that was under the anchor is under it again at the
    // new scale; the second Layout applies this pan.
    m_pan.x += anchor.x - m_display.left - RoundHalfUp(newF * imageX);
    m_pan.y += anchor.y - m_display.top - RoundHalfUp(newF * imageY);
    Layout();
    PlaceFrame();
    return true;
}

CropCursor LogoCropGeometry::CursorAt(CropPoint at) const {
    if (!HasImage()) {
        return CropCursor::Arrow;
    }
    if (m_drag != CropDrag::None || (!m_small && m_frame.Contains(at.x, at.y))) {
        return CropCursor::SizeAll;
    }
    if (m_display.Contains(at.x, at.y)) {
        return CropCursor::PointingHand;
    }
    return CropCursor::Arrow;
}

CropSource LogoCropGeometry::Source() const {
    if (!HasImage()) {
        return {};
    }
    if (m_small) {
        // A small image is taken whole.
        return CropSource{0, 0, static_cast<double>(m_imageWidth),
                          static_cast<double>(m_imageHeight)};
    }
    const double f = PixelsPerImagePixel();
    if (m_frame.Empty() || f <= 0) {
        return {};
    }
    // The frame's offset from the image, divided by view pixels per image pixel, gives image
    // pixels.
    return CropSource{(m_frame.left - m_display.left) / f, (m_frame.top - m_display.top) / f,
                      m_frame.width / f, m_frame.height / f};
}

} // namespace lumicord
