// The controls without a font of their own (buttons, count displays, slider) draw in the window
// font, the layout's 11-pixel face, and not in the platform's default font. Checked on the pixels
// the captions and digits leave on the screen, not only on what the widgets report.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>

#include "support/main_window.h"

namespace {

// The window font as the layout substitutes it: Liberation Sans, 11 pixels, regular.
QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  font.setBold(false);
  return font;
}

// The bounding box of the pixels of `image` within `area` that are darker than `threshold`.
QRect InkBox(const QImage& image, const QRect& area, int threshold) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) < threshold) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// The ink box of `text` drawn in black on white in `font`.
QSize ExpectedInk(const QString& text, const QFont& font) {
  QImage image(200, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 40, text);
  }
  return InkBox(image, image.rect(), 128).size();
}

// The ink box of the text inside a control's widget, leaving out its frame: the pixels darker
// than halfway between the widget's background and its darkest text pixel.
QSize ObservedInk(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  const QRect inside = image.rect().adjusted(3, 3, -3, -3);
  const int background = qGray(image.pixel(inside.center().x(), inside.top()));
  int darkest = 255;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return InkBox(image, inside, (background + darkest + 1) / 2).size();
}

struct TextCase {
  const char* control;
  const char* text;  // what it shows right after start-up
};

TEST(WindowFont, ButtonCaptionsAndDisplayDigitsAreDrawnInTheWindowFont) {
  TForm1& form = testing_support::MainWindow();
  testing_support::ResetToStartUp();
  const TextCase cases[] = {
      {"Button1", "Кн1 (start)"},
      {"Button2", "Кн2 (stop)"},
      {"Edit1", "10"},
      {"Edit2", "0"},
  };
  QFont platformDefault;  // what Qt's widgets fall back to without a font of their own
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.control);
    auto* control = static_cast<vcl::TWinControl*>(form.FindComponent(c.control));
    ASSERT_NE(control, nullptr);
    const QString text = QString::fromUtf8(c.text);
    const QSize expected = ExpectedInk(text, WindowFont());
    const QSize observed = ObservedInk(control->Widget());
    EXPECT_LE(std::abs(observed.width() - expected.width()), 1)
        << "ink " << observed.width() << "x" << observed.height() << ", the window font's "
        << expected.width() << "x" << expected.height() << ", the platform default's "
        << ExpectedInk(text, platformDefault).width();
    EXPECT_LE(std::abs(observed.height() - expected.height()), 1);
  }
}

TEST(WindowFont, EveryWindowedControlWithoutAFontOfItsOwnResolvesToTheWindowFont) {
  TForm1& form = testing_support::MainWindow();
  const char* inheriting[] = {"Panel1", "Panel2",  "Panel3",  "Edit1",
                              "Edit2",  "Button1", "Button2", "TrackBar1"};
  for (const char* name : inheriting) {
    SCOPED_TRACE(name);
    auto* control = static_cast<vcl::TWinControl*>(form.FindComponent(name));
    ASSERT_NE(control, nullptr);
    const QFontInfo info(control->Widget()->font());
    EXPECT_EQ(info.family().toStdString(), "Liberation Sans");
    EXPECT_EQ(info.pixelSize(), 11);
    EXPECT_FALSE(info.bold());
  }
  // Panel4 has its own font, the bold 11-pixel face.
  const QFontInfo panel4(form.Panel4->Widget()->font());
  EXPECT_EQ(panel4.family().toStdString(), "Liberation Sans");
  EXPECT_EQ(panel4.pixelSize(), 11);
  EXPECT_TRUE(panel4.bold());
}

}  // namespace
