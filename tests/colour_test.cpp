// Colours that must stay readable on a projector: the count displays' greyed digits, and the
// keyboard focus marks of the slider and the buttons against what surrounds them (at least 3:1,
// the contrast asked of a focus indicator; the slider's two pixels thick).
#include <gtest/gtest.h>

#include <QImage>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>

#include "support/main_window.h"
#include "support/main_window_test.h"

namespace {

// Relative luminance and contrast ratio as the WCAG define them.
double Luminance(QRgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixel of `image` whose contrast against `against` is highest along the rectangle `r`'s
// outline: what a focus mark drawn on that outline shows.
QRgb StrongestOnOutline(const QImage& image, const QRect& r, QRgb against) {
  QRgb best = against;
  const auto consider = [&](int x, int y) {
    const QRgb c = image.pixel(x, y);
    if (Contrast(c, against) > Contrast(best, against)) best = c;
  };
  for (int x = r.left(); x <= r.right(); ++x) {
    consider(x, r.top());
    consider(x, r.bottom());
  }
  for (int y = r.top(); y <= r.bottom(); ++y) {
    consider(r.left(), y);
    consider(r.right(), y);
  }
  return best;
}

class Colours : public testing_support::ActiveMainWindow {
 protected:
  // The widget drawn now, at one device pixel per logical pixel.
  static QImage Drawn(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    widget->render(&image);
    return image;
  }
};

TEST_F(Colours, CountDigitsAreGreyedInRgb109OnWhite) {
  for (vcl::TEdit* display : {form.Edit1, form.Edit2}) {
    // Strokes wide enough to hold pixels of the text colour itself, not only its blend with the
    // white around them.
    display->Font().SetHeight(18);
    display->Font().SetStyle(vcl::TFontStyle::Bold);
    QApplication::processEvents();
    const QImage image = Drawn(display->Widget());
    display->SetParentFont(true);
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 2; x < image.width() - 2; ++x) {
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
      }
    }
    EXPECT_EQ(darkest, 109) << display->Name().toStdString();
    const QRgb inside = image.pixel(image.width() - 6, image.height() / 2);
    EXPECT_EQ(inside, qRgb(255, 255, 255)) << display->Name().toStdString();
    EXPECT_GE(Contrast(qRgb(109, 109, 109), inside), 5.0);
  }
}

TEST_F(Colours, SliderFocusMarkStandsOutFromTheWindowAndTheThumb) {
  auto* slider = static_cast<QSlider*>(form.TrackBar1->Widget());
  for (int position : {1000, 100, 550}) {
    form.TrackBar1->SetPosition(position);
    slider->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(slider->hasFocus());
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    const QRect thumb = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, slider);
    const QImage focused = Drawn(slider);
    const QRgb window = vcl::ColorToQColor(vcl::clGray).rgb();
    const QRgb thumbFace = focused.pixel(thumb.center());
    // The mark runs around the thumb, just inside its edge, on every side.
    const QRgb mark = StrongestOnOutline(focused, thumb.adjusted(1, 1, -1, -1), thumbFace);
    EXPECT_GE(Contrast(mark, window), 3.0) << "at " << position;
    EXPECT_GE(Contrast(mark, thumbFace), 3.0) << "at " << position;
    // Two pixels thick on every side, as a focus indicator must be to be seen from afar: the
    // outermost row and the one inside it.
    const QPoint c = thumb.center();
    for (int depth : {1, 2}) {
      for (const QPoint& side :
           {QPoint(thumb.left() + depth, c.y()), QPoint(thumb.right() - depth, c.y()),
            QPoint(c.x(), thumb.top() + depth), QPoint(c.x(), thumb.bottom() - depth)}) {
        EXPECT_EQ(focused.pixel(side), mark)
            << "at " << position << ", " << depth << " in at " << side.x() << "," << side.y();
      }
    }
    form.Button1->Widget()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_NE(Drawn(slider).pixel(thumb.left() + 1, thumb.center().y()), mark)
        << "no mark without the focus, at " << position;
  }
}

TEST_F(Colours, ButtonFocusMarkStandsOutFromTheBlock) {
  QWidget* window = form.Widget();
  // The mark shows once the keyboard has moved the focus, as on the desktop.
  QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_TRUE(form.Button2->Widget()->hasFocus());
  const QRgb block = vcl::ColorToQColor(vcl::clBtnFace).rgb();
  const QImage focused = Drawn(form.Button2->Widget());
  // The style draws the mark as the button's outline.
  const QRgb mark = StrongestOnOutline(focused, focused.rect(), block);
  EXPECT_GE(Contrast(mark, block), 3.0);
  const QImage unfocused = Drawn(form.Button1->Widget());
  EXPECT_LT(Contrast(StrongestOnOutline(unfocused, unfocused.rect(), block), block), 3.0)
      << "an unfocused button's outline is no such mark";
}

}  // namespace
