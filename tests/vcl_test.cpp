// The window class library's own rules, tested without any program on top of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "support/bare_form.h"
#include "support/palette.h"
#include "support/pixels.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/icon.h"
#include "vcl/label.h"
#include "vcl/shape.h"
#include "vcl/stdctrls.h"
#include "vcl/timer.h"

using namespace vcl;
using testing_support::kBlack;
using testing_support::kGrey;
using testing_support::kWhite;
using testing_support::kYellow;
using testing_support::PaintCounter;
using testing_support::Snapshot;

// A bare grey form of 200 by 120; each test adds its controls.
using FormFixture = testing_support::BareForm;

namespace {

// Puts a form's window on `screen`, 20 pixels in from its corner.
void MoveTo(TForm& form, QScreen* screen) {
  QWidget* w = form.Widget();
  // The screen's geometry is in desktop coordinates, so adding its corner puts the window on that
  // screen even when the screen does not start at 0, 0.
  w->move(screen->geometry().topLeft() + QPoint(20, 20));
  // A widget has no window handle until its native window exists. A form not yet shown is
  // therefore placed by its position alone, while one already shown is also told its screen
  // directly.
  if (w->windowHandle()) w->windowHandle()->setScreen(screen);
}

}  // namespace

TEST(Colors, FixedColorsConvertBitForBitAndSystemColorsFollowThePalette) {
  struct Case {
    TColor color;
    QColor expected;
  };
  // The low byte of a TColor is red and the third is blue: 0x00123456 gives red 0x56, green 0x34
  // and blue 0x12. Black and gray read the same either way round, so the last case and yellow are
  // the ones that catch swapped bytes.
  const Case fixed[] = {{clBlack, QColor(0, 0, 0)},
                        {clYellow, QColor(255, 255, 0)},
                        {clGray, QColor(128, 128, 128)},
                        {static_cast<TColor>(0x00123456), QColor(0x56, 0x34, 0x12)}};
  for (const Case& c : fixed) EXPECT_EQ(ColorToQColor(c.color), c.expected) << std::hex << c.color;

  // The palette belongs to the whole application, so it is put back at the end for the tests that
  // follow. The checks in between are EXPECT, not ASSERT: a failed ASSERT would return before the
  // palette is restored.
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Light, QColor(4, 5, 6));
  palette.setColor(QPalette::Dark, QColor(7, 8, 9));
  palette.setColor(QPalette::Base, QColor(10, 11, 12));
  palette.setColor(QPalette::WindowText, QColor(13, 14, 15));
  QApplication::setPalette(palette);
  // Each role was given a colour of its own above, so a system colour that reads the wrong role
  // cannot pass by chance.
  const Case system[] = {{clBtnFace, QColor(1, 2, 3)},
                         {clBtnHighlight, QColor(4, 5, 6)},
                         {clBtnShadow, QColor(7, 8, 9)},
                         {clWindow, QColor(10, 11, 12)},
                         {clWindowText, QColor(13, 14, 15)}};
  for (const Case& c : system) EXPECT_EQ(ColorToQColor(c.color), c.expected) << std::hex << c.color;
  QApplication::setPalette(saved);
}

TEST(IntToStr, PlainDecimalDigitsWithMinusSign) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {10, "10"}, {-1, "-1"}, {65535, "65535"}, {-65525, "-65525"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(IntToStr(value), QString(text));
}

TEST(ShapeStrokeRule, OutlineAndBandsFollowThePenWidth) {
  // 10 x 10 with a 3-pixel pen: outline through columns 1 and 8, bands 0..2 and 7..9.
  const auto strokes = TShape::StrokeRectangle(10, 10, 3);
  // QRect takes a width and a height, so this covers columns and rows 1 to 8: the pen's middle
  // line lies 3 / 2 = 1 pixel inside each edge.
  EXPECT_EQ(strokes.brush, QRect(1, 1, 8, 8));
  ASSERT_EQ(strokes.pen.size(), 4u);
  // The bands come in a fixed order: top, bottom, left, right. Each runs the full length of its
  // side, so they overlap at the corners, and the far ones start at 10 - 3 = 7.
  EXPECT_EQ(strokes.pen[0], QRect(0, 0, 10, 3));
  EXPECT_EQ(strokes.pen[1], QRect(0, 7, 10, 3));
  EXPECT_EQ(strokes.pen[2], QRect(0, 0, 3, 10));
  EXPECT_EQ(strokes.pen[3], QRect(7, 0, 3, 10));
}

class ShapeDrawing : public FormFixture {};

TEST_F(ShapeDrawing, WirePenWidthsGiveSolidBarsAndThinPensShowTheBrush) {
  struct Case {
    int width, height, pen;
    bool solid;
  };
  // A shape is solid when the bands of opposite sides meet. At 4 wide with a pen of 3, the bands
  // cover columns 0..2 and 1..3, leaving nothing between them; at 40 by 30 the same pen leaves 34
  // by 24 for the brush.
  const Case cases[] = {{225, 3, 10, true}, {265, 5, 10, true}, {33, 3, 10, true}, {4, 81, 3, true},
                        {4, 25, 3, true},   {40, 30, 1, false}, {40, 30, 3, false}};
  std::vector<TShape*> shapes;
  int y = 0;
  for (const Case& c : cases) {
    auto* s = new TShape(form.get());
    s->SetParent(form.get());
    s->SetBounds(0, y, c.width, c.height);
    s->Pen().SetWidth(c.pen);
    s->Pen().SetColor(clYellow);
    shapes.push_back(s);
    // Two rows of the form stay free between shapes, so none draws over its neighbour. The final
    // sum is also the height the form needs to show them all.
    y += c.height + 2;
  }
  form->SetClientSize(300, y);
  ShowAndSettle();
  const Snapshot shot(form->Widget());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const QRect r(shapes[i]->Left(), shapes[i]->Top(), c.width, c.height);
    if (c.solid) {
      EXPECT_TRUE(shot.AllOf(r, kYellow))
          << c.width << "x" << c.height << " pen " << c.pen << ": " << shot.FirstOther(r, kYellow);
    } else {
      // Everything inside the pen's bands must be the white brush. White also differs from the
      // grey form, so a shape that left its inside unfilled would fail here.
      const QRect inner = r.adjusted(c.pen, c.pen, -c.pen, -c.pen);
      EXPECT_TRUE(shot.AllOf(inner, kWhite)) << shot.FirstOther(inner, kWhite);
      EXPECT_TRUE(shot.AllOf(QRect(r.left(), r.top(), c.width, c.pen), kYellow));
      EXPECT_TRUE(shot.AllOf(QRect(r.left(), r.top(), c.pen, c.height), kYellow));
      // QRect::right() is the last column inside the rectangle, hence the + 1: for a 40 wide shape
      // at 0 with a pen of 3, right() is 39 and the band covers columns 37..39.
      EXPECT_TRUE(shot.AllOf(QRect(r.right() - c.pen + 1, r.top(), c.pen, c.height), kYellow));
    }
  }
}

TEST_F(ShapeDrawing, RepaintPutsTheNewColourOnTheScreenBeforeItReturns) {
  auto* s = new TShape(form.get());
  s->SetParent(form.get());
  s->SetBounds(10, 10, 100, 3);
  s->Pen().SetWidth(10);
  ShowAndSettle();
  QScreen* screen = form->Widget()->screen();
  // Reads the pixels from the screen itself. Grabbing the widget would draw it anew and show the
  // new colour whether or not it had reached the screen. Row 11 is the middle of the bar's rows
  // 10..12.
  auto onScreen = [&] {
    return Snapshot(screen->grabWindow(form->Widget()->winId()).toImage()).At(50, 11);
  };
  ASSERT_EQ(onScreen(), kBlack.rgb());
  s->Pen().SetColor(clYellow);  // no event processing from here on
  EXPECT_EQ(onScreen(), kBlack.rgb()) << "the colour change alone must wait for a redraw";
  // Must draw synchronously: the event loop does not run between the colour change and the next
  // grab, so a redraw merely scheduled would still show black.
  s->Repaint();
  EXPECT_EQ(onScreen(), kYellow.rgb());
}

TEST_F(ShapeDrawing, ABatchPutsItsChangesOnTheScreenTogetherWhenTheOutermostEnds) {
  TShape* wires[2] = {new TShape(form.get()), new TShape(form.get())};
  for (int i = 0; i < 2; ++i) {
    wires[i]->SetParent(form.get());
    // The bars lie at rows 10..12 and 40..42, so the sampled rows 11 and 41 hit the middle of
    // each.
    wires[i]->SetBounds(10, 10 + 30 * i, 100, 3);
    wires[i]->Pen().SetWidth(10);
  }
  ShowAndSettle();
  QScreen* screen = form->Widget()->screen();
  const auto onScreen = [&](int wire) {
    return Snapshot(screen->grabWindow(form->Widget()->winId()).toImage()).At(50, 11 + 30 * wire);
  };
  // Installed once the form has settled, so that the paints of its first showing are not counted.
  PaintCounter paints(form->Widget());
  {
    TRepaintBatch outer;
    wires[0]->Pen().SetColor(clYellow);
    wires[0]->Repaint();
    {
      // The end of this inner batch must not draw anything. If it did, the count below would
      // already be 1 and the first wire would show before the outer batch is done.
      TRepaintBatch inner;
      wires[1]->Pen().SetColor(clYellow);
      wires[1]->Repaint();
    }
    EXPECT_EQ(paints.count, 0) << "held until the outermost batch ends";
    EXPECT_EQ(onScreen(0), kBlack.rgb());
    EXPECT_EQ(onScreen(1), kBlack.rgb());
  }
  EXPECT_EQ(paints.count, 1) << "both in one redraw";
  EXPECT_EQ(onScreen(0), kYellow.rgb());
  EXPECT_EQ(onScreen(1), kYellow.rgb());
  // Delivers whatever paint event might still be pending. A batch that drew at its end but left
  // the ordinary update queued would raise the count to 2.
  QApplication::processEvents();
  EXPECT_EQ(paints.count, 1) << "nothing left for the event loop";
  {
    TRepaintBatch batch;
    wires[1]->Pen().SetColor(clBlack);  // no Repaint: drawn when the batch ends all the same
  }
  EXPECT_EQ(paints.count, 2);
  EXPECT_EQ(onScreen(1), kBlack.rgb());
  EXPECT_EQ(onScreen(0), kYellow.rgb());
}

TEST_F(ShapeDrawing, WritingTheValueAlreadyHeldCausesNoRedraw) {
  auto* s = new TShape(form.get());
  s->SetParent(form.get());
  s->SetBounds(10, 10, 100, 3);
  auto* l = new TLabel(form.get());
  l->SetParent(form.get());
  l->SetBounds(10, 40, 10, 10);
  l->SetCaption("x");
  ShowAndSettle();
  s->Repaint();  // the window's first drawing came from the event loop
  // Graphic controls are drawn by their parent's window: its paint events count their redraws.
  PaintCounter paints(form->Widget());
  // These writes repeat what a new shape and label are expected to hold, so the test also pins
  // those starting values: a black pen of width 1, the window text colour and an opaque label.
  // Changing such a default makes a write a real change and the count below rises.
  s->Pen().SetColor(clBlack);
  s->Pen().SetWidth(1);
  l->SetCaption("x");
  l->Font().SetColor(clWindowText);
  l->SetTransparent(false);
  // Even an explicit Repaint is expected to draw nothing while the control has no change waiting.
  s->Repaint();
  l->Repaint();
  QApplication::processEvents();
  EXPECT_EQ(paints.count, 0);
  s->Pen().SetColor(clYellow);
  // The colour change only schedules its redraw; the event loop has to run before the paint can be
  // counted.
  QApplication::processEvents();
  EXPECT_EQ(paints.count, 1);
  l->Font().SetColor(clYellow);
  l->Repaint();
  EXPECT_EQ(paints.count, 2) << "Repaint draws at once";
  s->Repaint();
  EXPECT_EQ(paints.count, 2) << "nothing changed since the last redraw";
}

class LabelDrawing : public FormFixture {};

TEST_F(LabelDrawing, SizesItselfToItsCaptionKeepingLeftAndTop) {
  auto* l = new TLabel(form.get());
  l->SetParent(form.get());
  // Only the left and top matter here. The 5 by 5 size is replaced once the label fits itself to
  // its caption.
  l->SetBounds(30, 40, 5, 5);
  l->Font().SetName("Liberation Sans");
  l->Font().SetHeight(21);
  l->SetCaption("Ready");
  // Taken from the label's own font, so the expected size holds whichever font the system supplies
  // for that name.
  const QFontMetrics metrics(l->Font().ToQFont());
  EXPECT_EQ(l->Left(), 30);
  EXPECT_EQ(l->Top(), 40);
  EXPECT_EQ(l->Width(), metrics.horizontalAdvance("Ready"));
  EXPECT_EQ(l->Height(), metrics.height());
  // The extra space goes to the height alone, and changing the font must resize the label without
  // the caption being set again.
  l->Font().SetTopLeading(6);
  EXPECT_EQ(l->Height(), metrics.height() + 6);
}

// A window moved to a screen of another scale draws its labels' captions afresh at that scale:
// it then shows what a window first shown there shows. Run on two screens of different scales
// (vcl_two_scales); skipped elsewhere.
TEST(LabelScale, MovedToAScreenOfAnotherScaleCaptionsAreDrawnAsThoseOfAWindowShownThere) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With equal scales the moved window would match the fresh one without anything being drawn
  // afresh, so the test would prove nothing.
  if (screens.size() < 2 || screens[0]->devicePixelRatio() == screens[1]->devicePixelRatio()) {
    GTEST_SKIP() << "needs two screens of different scales";
  }
  // A caption and an arrowhead, opaque and transparent, on a form shown on `screen`.
  const auto shownOn = [](QScreen* screen) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetColor(clGray);
    form->SetClientSize(120, 60);
    const std::pair<const char*, bool> labels[] = {{"STB(b)", false}, {">", true}};
    int left = 4;
    for (const auto& [caption, transparent] : labels) {
      auto* l = new TLabel(form.get());
      l->SetParent(form.get());
      l->SetBounds(left, 8, 5, 5);
      l->Font().SetName("Liberation Sans");
      l->Font().SetHeight(21);
      l->Font().SetStyle(transparent ? TFontStyle::Bold : TFontStyle::Regular);
      l->SetTransparent(transparent);
      l->SetCaption(caption);
      // Reads the width the label has just given itself, so font, style and caption must all be
      // set before this. The second label then starts 10 pixels clear of the first however wide
      // the text turns out.
      left += l->Width() + 10;
    }
    // Moved before it is shown, so that the window appears on the wanted screen and its first
    // drawing is at that screen's scale.
    MoveTo(*form, screen);
    form->Show();
    // An ASSERT cannot stand here, since it returns nothing and this lambda returns the form.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    return form;
  };
  const std::unique_ptr<TForm> moved = shownOn(screens[0]);
  // Draws the captions once at the first scale, so anything kept from that drawing would be there
  // to be wrongly reused after the move.
  const QImage before = moved->Widget()->grab().toImage();
  MoveTo(*moved, screens[1]);
  // The widget learns of its new screen through events, so the loop has to run before the
  // comparison is fair.
  ASSERT_TRUE(QTest::qWaitFor([&] { return moved->Widget()->screen() == screens[1]; }, 2000));
  const std::unique_ptr<TForm> fresh = shownOn(screens[1]);
  const QImage there = fresh->Widget()->grab().toImage();
  ASSERT_EQ(there.devicePixelRatio(), screens[1]->devicePixelRatio());
  // Guards the comparison itself: equal sizes would mean that both grabs were drawn at one scale.
  ASSERT_NE(there.size(), before.size()) << "drawn at the other scale";
  const QImage after = moved->Widget()->grab().toImage();
  // Has to stop the test on failure, because the loop below reads both images by the bounds of
  // one.
  ASSERT_EQ(after.size(), there.size());
  int differing = 0;
  for (int y = 0; y < there.height(); ++y) {
    for (int x = 0; x < there.width(); ++x) differing += after.pixel(x, y) != there.pixel(x, y);
  }
  EXPECT_EQ(differing, 0) << "device pixels that differ from a window shown there";
}

TEST_F(LabelDrawing, TransparentShowsWhatLiesBeneathOpaqueFillsWithParentColour) {
  auto* wire = new TShape(form.get());
  wire->SetParent(form.get());
  wire->SetBounds(0, 0, 200, 60);
  // A pen of 100 on a shape 60 high makes it solid yellow, so whatever shows through a label is
  // one known colour.
  wire->Pen().SetWidth(100);
  wire->Pen().SetColor(clYellow);
  auto* clear = new TLabel(form.get());
  clear->SetParent(form.get());
  clear->SetBounds(10, 10, 1, 1);
  clear->SetTransparent(true);
  clear->SetCaption("I");
  auto* opaque = new TLabel(form.get());
  opaque->SetParent(form.get());
  opaque->SetBounds(100, 10, 1, 1);
  opaque->SetCaption("I");
  ShowAndSettle();
  const Snapshot shot(form->Widget());
  // The top-left pixel of an "I" box lies left of the glyph.
  EXPECT_EQ(shot.At(clear->Left(), clear->Top()), kYellow.rgb());
  EXPECT_EQ(shot.At(opaque->Left(), opaque->Top()), kGrey.rgb());
  const QRect box(clear->Left(), clear->Top(), clear->Width(), clear->Height());
  // Some pixels of the box must not be yellow. Without this, a transparent label that drew nothing
  // at all would pass.
  EXPECT_LT(shot.Count(box, kYellow), box.width() * box.height()) << "the glyph is drawn";
}

TEST_F(LabelDrawing, WindowedControlsCoverGraphicControlsCreatedAfterThem) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(20, 20, 60, 60);
  auto* wire = new TShape(form.get());  // created later, still beneath the panel
  wire->SetParent(form.get());
  wire->SetBounds(0, 45, 200, 10);
  wire->Pen().SetWidth(10);
  wire->Pen().SetColor(clYellow);
  ShowAndSettle();
  const Snapshot shot(form->Widget());
  // The wire covers rows 45..54 across the form and the panel spans 20..79 both ways. At (10, 50)
  // there is only the wire; at (50, 50) the two overlap and the panel must win.
  EXPECT_EQ(shot.At(10, 50), kYellow.rgb());
  EXPECT_EQ(shot.At(50, 50), ColorToQColor(clBtnFace).rgb());
}

TEST_F(LabelDrawing, PanelHasARaisedOnePixelBevel) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(20, 20, 60, 40);
  ShowAndSettle();
  const Snapshot shot(form->Widget());
  const QColor light = ColorToQColor(clBtnHighlight), dark = ColorToQColor(clBtnShadow);
  // The light lines stop one pixel short, 59 of 60 columns and 39 of 40 rows. The top right and
  // bottom left corner pixels belong to the dark lines, which run the full length of their sides.
  EXPECT_TRUE(shot.AllOf(QRect(20, 20, 59, 1), light));
  EXPECT_TRUE(shot.AllOf(QRect(20, 20, 1, 39), light));
  EXPECT_TRUE(shot.AllOf(QRect(20, 59, 60, 1), dark));
  EXPECT_TRUE(shot.AllOf(QRect(79, 20, 1, 40), dark));
  // What is left inside a bevel of one pixel: 60 - 2 by 40 - 2.
  EXPECT_TRUE(shot.AllOf(QRect(21, 21, 58, 38), ColorToQColor(clBtnFace)));
}

TEST_F(LabelDrawing, TheTopmostGraphicControlUnderThePointerShowsItsHint) {
  auto* wire = new TShape(form.get());
  wire->SetParent(form.get());
  wire->SetBounds(0, 30, 200, 20);
  wire->SetHint("the wire");
  auto* mark = new TLabel(form.get());
  mark->SetParent(form.get());
  mark->SetBounds(50, 30, 1, 1);
  mark->SetCaption("X");
  mark->SetHint("the mark");
  ShowAndSettle();
  // A point that lies in both controls, so the answer depends on their stacking and not on their
  // bounds alone.
  const QPoint onMark(mark->Left() + 1, mark->Top() + 2);
  EXPECT_EQ(form->GraphicControlAt(QPoint(10, 45)), wire);
  EXPECT_EQ(form->GraphicControlAt(onMark), mark);
  EXPECT_EQ(form->GraphicControlAt(QPoint(10, 100)), nullptr);
  // A hidden control must no longer be hit: the same point now falls through to the wire below.
  mark->SetVisible(false);
  EXPECT_EQ(form->GraphicControlAt(onMark), wire);
}

class WindowedControls : public FormFixture {};

TEST_F(WindowedControls, DisabledEditIsWindowColouredGreyedAndTakesNoFocus) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 65, 21);
  // Disabled before the text is set, which also shows that a program can still write to a box the
  // user cannot edit.
  edit->SetEnabled(false);
  edit->SetText("10");
  ShowAndSettle();
  auto* line = static_cast<QLineEdit*>(edit->Widget());
  EXPECT_EQ(line->text(), "10");
  EXPECT_FALSE(line->isEnabled());
  EXPECT_FALSE(edit->CanFocus());
  const Snapshot shot(edit->Widget());
  // Samples x 61, y 10 of the 65 by 21 box, a spot expected to show the plain background, clear of
  // both the digits and the frame.
  EXPECT_EQ(shot.At(edit->Width() - 4, edit->Height() / 2), testing_support::BoxColor().rgb());
  EXPECT_NE(line->palette().color(QPalette::Disabled, QPalette::Text),
            line->palette().color(QPalette::Active, QPalette::Text));
}

namespace {
// The areas a widget's paint events draw.
class PaintedArea : public QObject {
 public:
  // Qt drops an event filter when the filter object is destroyed, so this one may go before the
  // widget it watches.
  explicit PaintedArea(QWidget* w) { w->installEventFilter(this); }
  QRegion area;

 protected:
  // Runs before the widget handles the event. Returning false passes the event on, so watching
  // does not stop the drawing; the areas of successive paints are joined.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) area += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};
}  // namespace

// An edit draws as Qt's own line edit with the same properties, drawn by the style, whether the
// whole box is drawn or, after a new text, the area inside its frame alone.
TEST_F(WindowedControls, EditDrawsAsTheStylesLineEditAndANewTextLeavesTheFrame) {
  for (const bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    // The end of each pass destroys the form, so the next pass needs a new one before it adds its
    // controls.
    SetUp();
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 65, 21);
    edit->SetEnabled(enabled);
    edit->SetText("10");
    auto* own = static_cast<QLineEdit*>(edit->Widget());
    QLineEdit plain(form->Widget());
    plain.setGeometry(10, 50, 65, 21);
    // The reference box takes its palette and font from the edit itself, so a difference on the
    // screen can only come from how the two are drawn.
    plain.setPalette(own->palette());
    plain.setFont(own->font());
    plain.setFocusPolicy(Qt::NoFocus);
    plain.setEnabled(enabled);
    plain.setText("10");
    // Keeps the focus on the form, so that no text cursor or focus mark tells the two boxes apart.
    form->Widget()->setFocus();
    ShowAndSettle();
    // Both boxes start at column 10, the edit at row 10 and the reference at row 50, so each pixel
    // is compared with the one 40 rows below it.
    const auto sameOnScreen = [&] {
      const QImage shot = form->Widget()->screen()->grabWindow(form->Widget()->winId()).toImage();
      int differing = 0;
      for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 65; ++x)
          differing += shot.pixel(10 + x, 10 + y) != shot.pixel(10 + x, 50 + y);
      return differing;
    };
    EXPECT_EQ(sameOnScreen(), 0) << "pixels unlike the style's line edit, as first drawn";
    // Starts watching only after the first drawing, which had to include the frame.
    PaintedArea painted(own);
    edit->SetText("9");
    plain.setText("9");
    QApplication::processEvents();
    EXPECT_FALSE(painted.area.isEmpty());
    // The whole box less the box shrunk by one pixel on each side leaves a ring one pixel wide: 65
    // by 21 without its inner 63 by 19.
    const QRegion frame = QRegion(own->rect()) - own->rect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE((painted.area & frame).isEmpty()) << "the frame was drawn again";
    EXPECT_EQ(sameOnScreen(), 0) << "pixels unlike the style's line edit, after a new text";
    // The reference box lives on the stack but is a child of the form's widget. Left there, it
    // would be deleted by its parent when the form goes, and then destroyed a second time at the
    // end of the scope.
    plain.setParent(nullptr);
    form.reset();
  }
}

// The windows inside the form are drawn by a batch too: a new text of an edit in a panel, beside
// a wire of the form, is on the screen when the batch ends, as the edit draws it afresh.
TEST_F(WindowedControls, ABatchDrawsTheWindowsInsideTheFormAsWell) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(5, 40, 150, 60);
  auto* edit = new TEdit(form.get());
  edit->SetParent(panel);
  edit->SetBounds(10, 10, 65, 21);
  edit->SetText("10");
  auto* wire = new TShape(form.get());
  wire->SetParent(form.get());
  wire->SetBounds(10, 10, 100, 3);
  wire->Pen().SetWidth(10);
  ShowAndSettle();
  // The panel's 5, 40 plus the edit's 10, 10 within it.
  const QRect box(15, 50, 65, 21);  // the edit, in the form
  const auto onScreen = [&] {
    return form->Widget()->screen()->grabWindow(form->Widget()->winId()).toImage();
  };
  const QImage before = onScreen().copy(box);
  {
    TRepaintBatch batch;
    wire->Pen().SetColor(clYellow);
    wire->Repaint();
    edit->SetText("9");
  }
  // Grabbed without running the event loop, so only the batch can have put these changes on the
  // screen.
  const QImage held = onScreen();
  EXPECT_EQ(Snapshot(held).At(50, 11), kYellow.rgb());
  EXPECT_NE(held.copy(box), before) << "the new text is not on the screen";
  // Comes after the batch's result has been kept, so this drawing serves purely as the reference
  // for it.
  edit->Widget()->repaint();
  EXPECT_EQ(held.copy(box), onScreen().copy(box)) << "unlike the edit drawn afresh";
}

TEST_F(WindowedControls, ButtonRaisesOnClickForMouseAndSpace) {
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  button->SetBounds(10, 10, 81, 25);
  button->SetCaption("Go");
  int clicks = 0;
  TObject* sender = nullptr;
  button->SetOnClick([&](TObject* s) {
    ++clicks;
    sender = s;
  });
  ShowAndSettle();
  QTest::mouseClick(button->Widget(), Qt::LeftButton);
  button->Widget()->setFocus();
  // A push button reacts to Space when the key is released; keyClick sends both the press and the
  // release.
  QTest::keyClick(button->Widget(), Qt::Key_Space);
  EXPECT_EQ(clicks, 2);
  // The handler receives the control itself, so a handler shared by several buttons can tell which
  // one was clicked.
  EXPECT_EQ(sender, button);
  EXPECT_EQ(static_cast<QPushButton*>(button->Widget())->text(), "Go");
}

TEST_F(WindowedControls, TrackBarStepsAndNotifications) {
  auto* bar = new TTrackBar(form.get());
  bar->SetParent(form.get());
  bar->SetBounds(0, 0, 200, 45);
  // The range comes before the position, because a position is held within Min..Max when it is
  // written.
  bar->SetMin(100);
  bar->SetMax(1000);
  bar->SetPosition(500);
  // The handler is set after the starting position, so the list holds only what happens from here
  // on.
  std::vector<int> seen;
  bar->SetOnChange([&](TObject*) { seen.push_back(bar->Position()); });
  ShowAndSettle();
  bar->SetPosition(500);
  EXPECT_TRUE(seen.empty()) << "writing the position it holds notifies nobody";

  bar->Widget()->setFocus();
  QTest::keyClick(bar->Widget(), Qt::Key_Right);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 501);
  EXPECT_EQ(bar->Position(), 501);
  // One page is 2 steps, so 501 becomes 503; the Left key then takes one step back to 502.
  QTest::keyClick(bar->Widget(), Qt::Key_PageUp);
  EXPECT_EQ(bar->Position(), 503);
  QTest::keyClick(bar->Widget(), Qt::Key_Left);
  EXPECT_EQ(bar->Position(), 502);

  // A press and release on the thumb that moves nothing still ends with a notification.
  seen.clear();
  auto* slider = static_cast<QSlider*>(bar->Widget());
  // Only the release is sent, which leaves the position at 502. The one notification must come
  // from the release itself, as no change of value could cause it.
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(1, 1));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.front(), 502);

  bar->SetPosition(5000);
  EXPECT_EQ(bar->Position(), 1000) << "kept within Min..Max";
  EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(slider->tickInterval(), 1);
  EXPECT_EQ(slider->pageStep(), 2);
}

TEST(Timer, FirstTickOneFullIntervalAfterEnablingAndNoneWhileDisabled) {
  TTimer timer(nullptr);
  // A timer starts out enabled, so it is switched off before it gets its interval and handler.
  timer.SetEnabled(false);
  timer.SetInterval(100);
  int ticks = 0;
  qint64 firstAt = -1;
  QElapsedTimer clock;
  timer.SetOnTimer([&](TObject*) {
    // Notes the time of the first tick only; later ticks just raise the count.
    if (ticks++ == 0) firstAt = clock.elapsed();
  });
  QTest::qWait(150);
  EXPECT_EQ(ticks, 0) << "a disabled timer never ticks";
  // Started before the timer is enabled, so the measured time cannot come out shorter than the
  // countdown through the order of these two lines.
  clock.start();
  timer.SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
  ASSERT_EQ(ticks, 1);
  EXPECT_GE(firstAt, 99);
  timer.SetEnabled(false);
  // More than two intervals of 100, so a timer still running would be caught ticking.
  QTest::qWait(250);
  EXPECT_EQ(ticks, 1) << "disabling stops ticks at once";
  EXPECT_FALSE(timer.Active());
}

TEST(Timer, NewIntervalRestartsTheCountdownAndTheSameIntervalDoesNot) {
  TTimer timer(nullptr);
  timer.SetOnTimer([](TObject*) {});
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  ASSERT_TRUE(timer.Active());
  // At least 100 of the 1000 milliseconds must be gone first. Otherwise a countdown that was
  // restarted would read the same as one left alone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer.RemainingTime() <= 900; }, 2000))
      << "part of the period passes";
  const int before = timer.RemainingTime();
  timer.SetInterval(1000);
  timer.SetEnabled(true);
  EXPECT_LE(timer.RemainingTime(), before) << "same values leave the countdown alone";
  timer.SetInterval(500);
  // The two bounds work together. A countdown left alone would normally still stand well above 500
  // and break the upper one; the lower one allows 200 milliseconds to pass after the restart.
  EXPECT_GT(timer.RemainingTime(), 300) << "a new interval restarts the countdown";
  EXPECT_LE(timer.RemainingTime(), 500);
}

namespace {
// The sizes of a window's icon, smallest first.
std::vector<int> IconSizes(const QWidget* window) {
  std::vector<int> sizes;
  // The width stands for the whole size, since the icons in these tests are square.
  for (const QSize& size : window->windowIcon().availableSizes()) sizes.push_back(size.width());
  // Sorted so that the comparisons do not depend on the order in which the icon lists its sizes.
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// What a window's icon held at the moment its first paint event arrived.
class IconAtFirstPaint : public QObject {
 public:
  explicit IconAtFirstPaint(QWidget* w) : window_(w) { w->installEventFilter(this); }
  std::optional<std::vector<int>> sizes;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // Keeps only the first paint, before the window has handled it. The value stays empty if no
    // paint ever arrives, which the test can tell apart from an icon without sizes.
    if (e->type() == QEvent::Paint && !sizes) sizes = IconSizes(window_);
    return false;
  }

 private:
  QWidget* window_;
};
}  // namespace

TEST(IconFromFolder, EachFileServesItsSizeAndIsReadOnlyWhenAskedFor) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Written out of order, so the result cannot lean on the order in which the files were made.
  for (int size : {48, 16, 32}) {
    QPixmap image(size, size);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(folder.filePath(QStringLiteral("%1.png").arg(size))));
  }
  QPixmap(8, 8).save(folder.filePath(QStringLiteral("notes.png")));  // not named by a size
  // The name promises a size of 64 but the content cannot be decoded. Listing 64 among the sizes
  // while its pixmap is null shows that the sizes come from the names and the content is read
  // later.
  QFile broken(folder.filePath(QStringLiteral("64.png")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not an image");
  broken.close();

  const QIcon icon = IconFromFolder(folder.path());
  QList<QSize> sizes = icon.availableSizes();
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}))
      << "every file named by a size, none read yet";
  EXPECT_EQ(icon.pixmap(QSize(32, 32), 1.0).size(), QSize(32, 32));
  // No file has this size. The answer must shrink the next larger image, not stretch the 16.
  EXPECT_EQ(icon.pixmap(QSize(24, 24), 1.0).size(), QSize(24, 24)) << "the 32 scaled down";
  EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(8, 8), kYellow);
  EXPECT_TRUE(icon.pixmap(QSize(64, 64), 1.0).isNull()) << "the broken file, read when asked for";
}

using FormIcon = FormFixture;

TEST_F(FormIcon, TheSmallestSizeUntilTheFirstFrameEverySizeRightAfterIt) {
  QIcon icon;
  for (int size : {48, 16, 32}) {
    QPixmap image(size, size);
    image.fill(Qt::yellow);
    icon.addPixmap(image);
  }
  form->SetIcon(icon);
  EXPECT_EQ(IconSizes(form->Widget()), std::vector<int>{16}) << "before the window is shown";
  // Has to be installed before the form is shown, or the first paint would be missed.
  IconAtFirstPaint first(form->Widget());
  ShowAndSettle();
  ASSERT_TRUE(first.sizes.has_value()) << "no paint";
  EXPECT_EQ(*first.sizes, std::vector<int>{16}) << "while the first frame is painted";
  // The remaining sizes arrive only after the first frame, by way of the event loop, so the test
  // waits for them instead of checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return IconSizes(form->Widget()).size() == 3; }, 1000));
  EXPECT_EQ(IconSizes(form->Widget()), (std::vector<int>{16, 32, 48})) << "after the first frame";

  // Once the window has been drawn, a new icon is its icon at once.
  QIcon later;
  // Only the size of this pixmap is compared; its pixels are never filled or looked at.
  later.addPixmap(QPixmap(24, 24));
  form->SetIcon(later);
  EXPECT_EQ(IconSizes(form->Widget()), std::vector<int>{24});
}

namespace {
// Declared ahead of the class because the pointer below needs the name, and the class in turn
// compares itself with that pointer.
class ProbeForm;
// The reference the test hands to CreateForm.
ProbeForm* g_probeForm = nullptr;

// A form that records the order of its creation steps.
class ProbeForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> steps;

 protected:
  // Must be called once the form is fully built: during the base constructor a virtual call would
  // not reach this override, and steps would not exist yet. It notes whether the caller's pointer
  // already refers to this form, which code run from here may rely on.
  void ReadState() override {
    steps.push_back(g_probeForm == this ? "controls, reference set" : "controls, reference unset");
    // The button created first gets the later tab order, so a form that went by creation order
    // would pick the wrong first stop.
    auto* later = new TButton(this);
    later->SetName("Second");
    later->SetParent(this);
    later->SetTabOrder(1);
    auto* first = new TButton(this);
    first->SetName("First");
    first->SetParent(this);
    first->SetTabOrder(0);
    // Attached while the controls are being made, so it is in place before the creation event is
    // raised. It records whether the window was already visible at that moment.
    SetOnCreate([this](TObject*) {
      steps.push_back(Widget()->isVisible() ? "create while shown" : "create while hidden");
    });
  }
};
}  // namespace

TEST(Application, CreateFormSetsTheReferenceFirstAndShowsAfterOnCreate) {
  TApplication app;
  int argc = 1;
  char name[] = "vcl_test";
  char* argv[] = {name, nullptr};
  app.Initialize(argc, argv);
  // Takes the pointer by reference and learns the form's class from its type, which is how it can
  // fill the pointer in before the controls are made.
  app.CreateForm(g_probeForm);
  ProbeForm* form = g_probeForm;
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(app.MainForm(), form);
  // Comparing the whole list checks three things at once: the order, the state at each step, and
  // that neither step ran twice.
  EXPECT_EQ(form->steps,
            (std::vector<std::string>{"controls, reference set", "create while hidden"}));
  EXPECT_TRUE(form->Widget()->isVisible());
  EXPECT_EQ(form->FirstTabStop(), form->FindComponent("First"));
  EXPECT_EQ(form->FindComponent("First")->Name(), "First");
  // The focus must be on the first tab stop as soon as the form is shown, without any key having
  // been pressed.
  EXPECT_EQ(form->Widget()->focusWidget(),
            static_cast<TWinControl*>(form->FindComponent("First"))->Widget());
}
