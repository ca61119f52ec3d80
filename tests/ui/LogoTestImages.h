// Test images for the logo crop: a smooth pattern whose every pixel tells where it came from,
// and a comparison that tolerates JPEG noise.
#pragma once

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdlib>

namespace lumicord::test {

// Triangle waves: red rises and falls 3 levels a pixel along x, green 5 along y, so that a
// misplaced crop shows within a few pixels; blue follows x slowly to tell the periods apart.
inline double Triangle(double t, double slope) {
    const double period = 2 * 255 / slope;
    const double phase = std::fmod(t, period);
    return phase * slope <= 255 ? phase * slope : 510 - phase * slope;
}

inline QColor GradientAt(double x, double y, int width, int height) {
    (void)height;
    return QColor(static_cast<int>(Triangle(x, 3.0)), static_cast<int>(Triangle(y, 5.0)),
                  static_cast<int>(x * 255.0 / width));
}

inline QImage GradientImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, GradientAt(x, y, width, height));
        }
    }
    return image;
}

// Mean channel difference between `crop` and the gradient sampled over the source area
// (x0, y0, w, h) of a width x height gradient image.
inline double DifferenceFromGradient(const QImage& crop, double x0, double y0, double w, double h,
                                     int width, int height) {
    double sum = 0;
    for (int y = 0; y < crop.height(); ++y) {
        for (int x = 0; x < crop.width(); ++x) {
            // Pixel i of the source holds the pattern's value at i, and covers i .. i + 1.
            const QColor want = GradientAt(x0 + (x + 0.5) * w / crop.width() - 0.5,
                                           y0 + (y + 0.5) * h / crop.height() - 0.5, width, height);
            const QColor got = crop.pixelColor(x, y);
            sum += std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                   std::abs(got.blue() - want.blue());
        }
    }
    return sum / (3.0 * crop.width() * crop.height());
}

// An image whose left half is opaque white and whose right half is fully transparent red.
inline QImage HalfTransparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, x < width / 2 ? QColor(255, 255, 255) : QColor(255, 0, 0, 0));
        }
    }
    return image;
}

} // namespace lumicord::test
