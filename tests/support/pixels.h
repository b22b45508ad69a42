// Reading a widget's pixels in its own logical coordinates, at any device pixel ratio.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QWidget>
#include <string>

namespace testing_support {

// The colours the drawing is checked for.
inline const QColor kBlack(0, 0, 0);        // an idle wire, a pen's default
inline const QColor kYellow(255, 255, 0);   // a lit wire
inline const QColor kGrey(128, 128, 128);   // clGray, the window's background
inline const QColor kWhite(255, 255, 255);  // clWhite, a brush's default

// What the widget and its children look like now, as drawn by their paint code.
class Snapshot {
 public:
  explicit Snapshot(QWidget* widget) : image_(widget->grab().toImage()) {
    ratio_ = image_.devicePixelRatio();
  }
  explicit Snapshot(QImage image) : image_(std::move(image)) { ratio_ = image_.devicePixelRatio(); }

  // The colour of logical pixel (x, y); at a ratio above 1, the centre of its device pixels.
  QRgb At(int x, int y) const {
    const int dx = static_cast<int>((x + 0.5) * ratio_);
    const int dy = static_cast<int>((y + 0.5) * ratio_);
    return image_.pixel(dx, dy);
  }
  // Every device pixel of the logical rectangle `r` has colour `c`.
  bool AllOf(const QRect& r, const QColor& c) const { return FirstOther(r, c).empty(); }
  // Describes the first device pixel of `r` that is not `c`, or "" when there is none.
  std::string FirstOther(const QRect& r, const QColor& c) const {
    const int x0 = static_cast<int>(r.left() * ratio_), y0 = static_cast<int>(r.top() * ratio_);
    const int x1 = static_cast<int>((r.right() + 1) * ratio_);
    const int y1 = static_cast<int>((r.bottom() + 1) * ratio_);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const QColor got = image_.pixelColor(x, y);
        if (got.rgb() != c.rgb()) {
          return "device pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                 got.name().toStdString() + ", expected " + c.name().toStdString();
        }
      }
    }
    return {};
  }
  // How many device pixels of `r` have colour `c`.
  int Count(const QRect& r, const QColor& c) const {
    int n = 0;
    const int x0 = static_cast<int>(r.left() * ratio_), y0 = static_cast<int>(r.top() * ratio_);
    const int x1 = static_cast<int>((r.right() + 1) * ratio_);
    const int y1 = static_cast<int>((r.bottom() + 1) * ratio_);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (image_.pixelColor(x, y).rgb() == c.rgb()) ++n;
    return n;
  }
  qreal Ratio() const { return ratio_; }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  qreal ratio_ = 1.0;
};

}  // namespace testing_support
