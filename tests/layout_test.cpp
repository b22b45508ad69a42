// The main window as drawn: wires solid, blocks with their bevels, grey between the elements,
// arrowheads on their wires, dots on their junctions, text inside its blocks, the slider's ticks,
// read from the window's pixels. The same executable runs at device pixel ratio 1 and 2; where
// each control is placed is held to the design in as_designed_test.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QSlider>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/main_window.h"
#include "support/palette.h"
#include "support/pixels.h"

using testing_support::kBlack;
using testing_support::kGrey;
using testing_support::kYellow;
using testing_support::MainWindow;
using testing_support::ResetToStartUp;
using testing_support::Snapshot;
using testing_support::Uncovered;
using testing_support::WindowRect;

namespace {

TForm1& Window() {
  TForm1& form = MainWindow();
  ResetToStartUp();
  return form;
}

vcl::TControl* Control(const char* name) {
  TForm1& form = MainWindow();
  for (vcl::TComponent* c : form.Components()) {
    if (c->Name() == name) return dynamic_cast<vcl::TControl*>(c);
  }
  return nullptr;
}

// Bounding box, in logical pixels, of the pixels of colour `c` inside `area`.
std::optional<QRectF> InkBox(const Snapshot& shot, const QRect& area, const QColor& c) {
  const qreal k = shot.Ratio();
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  const QRect device(static_cast<int>(area.left() * k), static_cast<int>(area.top() * k),
                     static_cast<int>(area.width() * k), static_cast<int>(area.height() * k));
  for (int y = device.top(); y <= device.bottom(); ++y) {
    for (int x = device.left(); x <= device.right(); ++x) {
      if (shot.Image().pixelColor(x, y).rgb() != c.rgb()) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  return QRectF(x0 / k, y0 / k, (x1 + 1 - x0) / k, (y1 + 1 - y0) / k);
}

const char* const kGroupedWires[] = {"Shape4",  "Shape2",  "Shape5",  "Shape8",  "Shape10",
                                     "Shape11", "Shape12", "Shape13", "Shape14", "Shape15",
                                     "Shape16", "Shape17", "Shape18", "Shape1",  "Shape9",
                                     "Shape34", "Shape41", "Shape3",  "Shape19"};

}  // namespace

TEST(Window, CaptionSizePositionFrameAndTimer) {
  TForm1& form = Window();
  QWidget* w = form.Widget();
  EXPECT_EQ(w->windowTitle(), "Vebra");
  EXPECT_EQ(w->size(), QSize(917, 626));
  EXPECT_EQ(w->minimumSize(), QSize(917, 626)) << "a drag cannot shrink it";
  EXPECT_FALSE(form.main->Enabled());
  EXPECT_EQ(form.main->Interval(), 1000);
  // The layout's 84 controls, then the narrator and what a screen reader sees besides them:
  // eight signals, the counts and the run's state.
  EXPECT_EQ(form.Components().size(), 84u + 1u + 10u);
}

TEST(Window, ScaledOnceByTheDevicePixelRatio) {
  TForm1& form = Window();
  const Snapshot shot(form.Widget());
  const QByteArray expected = qgetenv("VEBRA_EXPECT_RATIO");
  if (!expected.isEmpty()) {
    EXPECT_DOUBLE_EQ(shot.Ratio(), expected.toDouble());
  }
  EXPECT_EQ(shot.Image().width(), qRound(917 * shot.Ratio()));
  EXPECT_EQ(shot.Image().height(), qRound(626 * shot.Ratio()));
  // The layout's own measures are never scaled on top of Qt's ratio.
  EXPECT_EQ(form.Shape2->Width(), 225);
  EXPECT_EQ(form.Label7->Font().Height(), 21);
}

// On X11 the window's client area on the server is the designed size times the scale, rounded as
// Qt rounds it (917 by 626 at 1.5 is 1376 by 939), and the window asks for that size back when
// something else resized it, as a window manager may.
TEST(Window, OnX11TheServerHoldsTheScaledSizeAndGetsItBackAfterAResize) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "an X11 test";
  TForm1& form = Window();
  xcb_connection_t* server = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(server), 0);
  const auto id = static_cast<xcb_window_t>(form.Widget()->winId());
  // As "1376x939".
  const auto size = [&] {
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(server, xcb_get_geometry(server, id), nullptr);
    std::string answer =
        reply ? std::to_string(reply->width) + "x" + std::to_string(reply->height) : "none";
    std::free(reply);
    return answer;
  };
  const qreal ratio = form.Widget()->devicePixelRatioF();
  const int width = qRound(917 * ratio), height = qRound(626 * ratio);
  const std::string scaled = std::to_string(width) + "x" + std::to_string(height);
  EXPECT_EQ(size(), scaled);
  const std::uint32_t smaller[] = {static_cast<std::uint32_t>(width - 40),
                                   static_cast<std::uint32_t>(height - 30)};
  xcb_configure_window(server, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, smaller);
  xcb_flush(server);
  // Qt hears of the new size; the window asks for its own back, and keeps it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return size() != scaled; }, 2000)) << "resized";
  EXPECT_TRUE(QTest::qWaitFor([&] { return size() == scaled; }, 5000)) << size();
  QTest::qWait(500);
  EXPECT_EQ(size(), scaled) << "after the window's own checks";
  xcb_disconnect(server);
}

TEST(Drawing, AtStartEveryGroupedWireIsASolidBlackBarAndNothingIsYellow) {
  TForm1& form = Window();
  const Snapshot shot(form.Widget());
  for (const char* name : kGroupedWires) {
    const vcl::TControl* wire = Control(name);
    ASSERT_NE(wire, nullptr) << name;
    for (const QRect& r : Uncovered(wire)) {
      EXPECT_TRUE(shot.AllOf(r, kBlack)) << name << ": " << shot.FirstOther(r, kBlack);
    }
  }
  EXPECT_EQ(shot.Count(QRect(0, 0, 917, 626), kYellow), 0);
}

TEST(Drawing, GreyShowsBetweenTheElements) {
  TForm1& form = Window();
  const Snapshot shot(form.Widget());
  const QRect greyAreas[] = {
      {0, 0, 917, 24},     // above the blocks
      {0, 0, 64, 580},     // left of the CPU block
      {0, 310, 917, 270},  // between the diagram and the slider
      {890, 0, 27, 580},   // right of the object block
      {166, 56, 50, 38},   // between DB and CB, left of their names
      {700, 52, 50, 30},   // between Ready and KA
      {660, 140, 90, 36}   // between KB and ACK(b), right of the names
  };
  for (const QRect& r : greyAreas) {
    EXPECT_TRUE(shot.AllOf(r, kGrey)) << shot.FirstOther(r, kGrey);
  }
}

TEST(Drawing, BlocksHaveRaisedBevelsAndDisplaysAreWhite) {
  TForm1& form = Window();
  const Snapshot shot(form.Widget());
  const QColor light = vcl::ColorToQColor(vcl::clBtnHighlight);
  const QColor dark = vcl::ColorToQColor(vcl::clBtnShadow);
  for (const vcl::TPanel* panel : {form.Panel1, form.Panel2, form.Panel3, form.Panel4}) {
    const QRect r = WindowRect(panel);
    EXPECT_EQ(shot.At(r.left(), r.top() + r.height() / 2), light.rgb())
        << panel->Name().toStdString();
    EXPECT_EQ(shot.At(r.left() + r.width() / 2, r.top()), light.rgb());
    EXPECT_EQ(shot.At(r.right(), r.top() + r.height() / 2), dark.rgb());
    EXPECT_EQ(shot.At(r.left() + r.width() / 2, r.bottom()), dark.rgb());
    EXPECT_EQ(shot.At(r.right() - 2, r.bottom() - 2), vcl::ColorToQColor(vcl::clBtnFace).rgb());
  }
  for (const vcl::TEdit* edit : {form.Edit1, form.Edit2}) {
    const QRect r = WindowRect(edit);
    const QRect inside(r.right() - 12, r.top() + 4, 8, r.height() - 8);
    const QColor box = testing_support::BoxColor();
    EXPECT_TRUE(shot.AllOf(inside, box)) << shot.FirstOther(inside, box);
    EXPECT_FALSE(edit->Enabled());
  }
  EXPECT_EQ(form.Edit1->Text(), "10");
  EXPECT_EQ(form.Edit2->Text(), "0");
}

TEST(Drawing, TextStaysInsideItsBlock) {
  TForm1& form = Window();
  for (const vcl::TPanel* panel : {form.Panel1, form.Panel2, form.Panel3, form.Panel4}) {
    const QRect inner(1, 1, panel->Width() - 2, panel->Height() - 2);
    for (const vcl::TControl* child : panel->Controls()) {
      const QRect box(child->Left(), child->Top(), child->Width(), child->Height());
      EXPECT_TRUE(inner.contains(box)) << child->Name().toStdString();
    }
  }
}

// Arrowheads and dots are checked with their wires turned yellow, so that the black glyph can be
// told from the wire under it.
class Marks : public ::testing::Test {
 protected:
  void SetUp() override {
    Window();
    for (const char* name : kGroupedWires) {
      static_cast<TShape*>(Control(name))->Pen().SetColor(vcl::clYellow);
    }
    QApplication::processEvents();
  }
  void TearDown() override { ResetToStartUp(); }

  // Where the label's glyph lands on the window: drawn alone in a colour nothing else has.
  static std::optional<QRectF> Ink(const char* labelName) {
    auto* label = static_cast<TLabel*>(Control(labelName));
    const vcl::TColor saved = label->Font().Color();
    label->Font().SetColor(static_cast<vcl::TColor>(0x000000FF));  // pure red
    label->Repaint();
    const Snapshot shot(MainWindow().Widget());
    label->Font().SetColor(saved);
    return InkBox(shot, WindowRect(label) & QRect(0, 0, 917, 626), QColor(255, 0, 0));
  }
};

TEST_F(Marks, EachArrowheadStraddlesTheWireItMarks) {
  const std::pair<const char*, const char*> arrows[] = {
      {"Label5", "Shape2"},   {"Label6", "Shape2"},   {"Label12", "Shape4"},
      {"Label11", "Shape5"},  {"Label16", "Shape8"},  {"Label19", "Shape10"},
      {"Label20", "Shape11"}, {"Label23", "Shape13"}, {"Label24", "Shape14"},
      {"Label26", "Shape17"}, {"Label77", "Shape41"}, {"Label8", "Shape1"},
      {"Label10", "Shape9"},  {"Label28", "Shape19"}, {"Label31", "Shape34"},
      {"Label32", "Shape3"}};
  for (const auto& [labelName, wireName] : arrows) {
    const QRect wire = WindowRect(Control(wireName));
    const auto ink = Ink(labelName);
    ASSERT_TRUE(ink.has_value()) << labelName;
    EXPECT_LT(ink->top(), wire.top()) << labelName;
    EXPECT_GT(ink->bottom(), wire.bottom() + 1) << labelName;
    const qreal wireCentre = wire.top() + wire.height() / 2.0;
    EXPECT_NEAR(ink->center().y(), wireCentre, 1.5) << labelName << " on " << wireName;
    EXPECT_TRUE(ink->intersects(QRectF(wire))) << labelName;
  }
}

TEST_F(Marks, JunctionDotsCoverTheirJunctionsAndEllipsisDotsStandBetweenA2AndA7) {
  struct Dot {
    const char* name;
    QPointF centre;  // where the dot must stand, window coordinates
    qreal tolerance;
  };
  const Dot dots[] = {{"Label60", {338, 98.5}, 1.5},  {"Label66", {322, 154.5}, 1.5},
                      {"Label64", {194, 194.5}, 1.5}, {"Label9", {218, 219}, 2.5},
                      {"Label22", {218, 235}, 2.5},   {"Label73", {218, 251}, 2.5}};
  for (const Dot& dot : dots) {
    const auto ink = Ink(dot.name);
    ASSERT_TRUE(ink.has_value()) << dot.name;
    EXPECT_GE(ink->width(), 10) << dot.name << " is a large dot";
    EXPECT_NEAR(ink->height(), ink->width(), 2) << dot.name << " is round";
    EXPECT_NEAR(ink->center().x(), dot.centre.x(), dot.tolerance) << dot.name;
    EXPECT_NEAR(ink->center().y(), dot.centre.y(), dot.tolerance) << dot.name;
  }
  // The ellipsis stands clear of both decoder inputs, between the A2 branch and the decoder.
  const QRect a2 = WindowRect(Control("Shape13")), a7 = WindowRect(Control("Shape14"));
  for (const char* name : {"Label9", "Label22", "Label73"}) {
    const auto ink = Ink(name);
    ASSERT_TRUE(ink.has_value()) << name;
    EXPECT_GT(ink->top(), a2.bottom() + 1) << name;
    EXPECT_LT(ink->bottom(), a7.top()) << name;
    EXPECT_GT(ink->left(), WindowRect(Control("Shape15")).right() + 1) << name;
    EXPECT_LT(ink->right(), WindowRect(Control("Panel4")).left()) << name;
  }
}

TEST_F(Marks, OverlineBarsLieAlongTheTopOfTheirPinNames) {
  const Snapshot shot(MainWindow().Widget());
  const std::pair<const char*, const char*> bars[] = {
      {"Shape6", "Label15"}, {"Shape7", "Label14"}, {"Shape22", "Label27"}};
  for (const auto& [barName, labelName] : bars) {
    const QRect bar = WindowRect(Control(barName));
    EXPECT_TRUE(shot.AllOf(bar, kBlack)) << barName << ": " << shot.FirstOther(bar, kBlack);
    const QRect text = WindowRect(Control(labelName)).adjusted(0, 4, 0, 0);  // below the bar
    const auto ink = InkBox(shot, text, testing_support::TextColor());
    ASSERT_TRUE(ink.has_value()) << labelName;
    EXPECT_GE(ink->top(), bar.bottom() + 1) << labelName;
    EXPECT_LE(ink->top(), bar.bottom() + 4) << labelName;
    EXPECT_GE(bar.right() + 1, ink->right() - 1) << barName << " spans its name";
  }
}

TEST(Stacking, LaterSiblingsLieOverEarlierOnesAndWindowsCoverThemAll) {
  TForm1& form = Window();
  const std::vector<vcl::TControl*>& order = form.Controls();
  auto z = [&](const vcl::TControl* c) {
    return std::find(order.begin(), order.end(), c) - order.begin();
  };
  EXPECT_GT(z(form.Label5), z(form.Shape2)) << "arrowhead over its wire";
  EXPECT_GT(z(form.Shape16), z(form.Label60)) << "vertical wire over its junction dot";
  EXPECT_GT(z(form.Shape12), z(form.Label66));
  // Where the vertical wire crosses its junction dot, the wire's colour shows.
  form.Shape16->Pen().SetColor(vcl::clYellow);
  form.Shape16->Repaint();
  EXPECT_EQ(Snapshot(form.Widget()).At(337, 112), kYellow.rgb());
  ResetToStartUp();
  // Blocks and the slider are windows of their own, drawn over every wire and label.
  for (const vcl::TWinControl* w : {form.Panel1, form.Panel2, form.Panel3, form.Panel4}) {
    EXPECT_EQ(w->Widget()->parentWidget(), form.Widget());
  }
  EXPECT_EQ(form.TrackBar1->Widget()->parentWidget(), form.Widget());
}

TEST(Controls, SliderButtonsAndFocus) {
  TForm1& form = Window();
  auto* slider = static_cast<QSlider*>(form.TrackBar1->Widget());
  EXPECT_EQ(slider->minimum(), 100);
  EXPECT_EQ(slider->maximum(), 1000);
  EXPECT_EQ(slider->value(), 1000);
  EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(form.TrackBar1->Frequency(), 1);
  EXPECT_EQ(form.TrackBar1->ThumbLength(), 20);
  EXPECT_EQ(form.TrackBar1->LineSize(), 1);
  EXPECT_EQ(form.TrackBar1->PageSize(), 2);
  EXPECT_EQ(form.TrackBar1->Top() + form.TrackBar1->Height(), 629) << "cut off by 3 pixels";
  EXPECT_EQ(form.Button1->Caption(), "Кн1 (start)");
  EXPECT_EQ(form.Button2->Caption(), "Кн2 (stop)");

  // Keyboard focus moves among Button1, Button2 and TrackBar1 only, in that order.
  std::vector<QWidget*> chain;
  QWidget* w = form.Button1->Widget();
  for (int i = 0; i < 4; ++i) {
    chain.push_back(w);
    do {
      w = w->nextInFocusChain();
    } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible());
  }
  EXPECT_EQ(chain, (std::vector<QWidget*>{form.Button1->Widget(), form.Button2->Widget(),
                                          form.TrackBar1->Widget(), form.Button1->Widget()}));
  EXPECT_EQ(form.FirstTabStop(), form.Button1);
  for (const vcl::TPanel* block : {form.Panel1, form.Panel2, form.Panel4}) {
    EXPECT_EQ(block->Widget()->focusPolicy(), Qt::NoFocus);
    for (const vcl::TControl* c : block->Controls()) {
      if (!c->IsWindowed()) continue;  // drawn by the block, never focused
      const QWidget* own = static_cast<const vcl::TWinControl*>(c)->Widget();
      EXPECT_FALSE(own->focusPolicy() & Qt::TabFocus && own->isEnabled())
          << c->Name().toStdString();
    }
  }
}

TEST(Drawing, SliderShowsItsTicksAsADenseBandBelowTheTrackAboveTheWindowEdge) {
  TForm1& form = Window();
  const Snapshot shot(form.Widget());
  const QRect slider = WindowRect(form.TrackBar1) & QRect(0, 0, 917, 626);
  int bandRows = 0;
  for (int y = slider.top(); y <= slider.bottom(); ++y) {
    const QRect row(slider.left(), y, slider.width(), 1);
    if (shot.Count(row, testing_support::TextColor()) > slider.width() * 9 / 10) {
      ++bandRows;
    }
  }
  EXPECT_GE(bandRows, 3) << "901 ticks run together into a band";
}
