// The main window against its design, written out in support/designed.h: every control of the
// right kind in its parent, place, pen width and font, created in the designed order (which is
// also the order they are drawn in), the signal groups' members in order, every caption's ink
// inside its box, and every junction dot joining the wires that meet at it.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <optional>
#include <string>
#include <vector>

#include "support/designed.h"
#include "support/main_window.h"
#include "support/pixels.h"

using testing_support::MainWindow;
using testing_support::ResetToStartUp;
using testing_support::Snapshot;

namespace {

TForm1& Window() {
  TForm1& form = MainWindow();
  ResetToStartUp();
  return form;
}

vcl::TControl* Control(const char* name) {
  for (vcl::TComponent* c : MainWindow().Components()) {
    if (c->Name() == QLatin1String(name)) return dynamic_cast<vcl::TControl*>(c);
  }
  return nullptr;
}

bool IsKind(const vcl::TComponent* c, const std::string& kind) {
  if (kind == "TShape") return dynamic_cast<const vcl::TShape*>(c);
  if (kind == "TLabel") return dynamic_cast<const vcl::TLabel*>(c);
  if (kind == "TPanel") return dynamic_cast<const vcl::TPanel*>(c);
  if (kind == "TEdit") return dynamic_cast<const vcl::TEdit*>(c);
  if (kind == "TButton") return dynamic_cast<const vcl::TButton*>(c);
  if (kind == "TTrackBar") return dynamic_cast<const vcl::TTrackBar*>(c);
  return false;
}

std::string Names(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

}  // namespace

TEST(AsDesigned, TheWindowsSizeColourAndFont) {
  TForm1& form = Window();
  EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), designed::kClientSize);
  EXPECT_EQ(form.Color(), vcl::clGray);
  EXPECT_EQ(form.Font().Height(), designed::kWindowFont.height);
  EXPECT_EQ(form.Font().Style() == vcl::TFontStyle::Bold, designed::kWindowFont.bold);
  EXPECT_EQ(form.Font().Color(), vcl::clWindowText);
}

TEST(AsDesigned, EveryControlHasItsKindParentPlacePenAndFont) {
  Window();
  for (const designed::Control& want : designed::kControls) {
    SCOPED_TRACE(want.name);
    const vcl::TControl* got = Control(want.name);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(IsKind(got, want.kind)) << "not a " << want.kind;
    ASSERT_NE(got->Parent(), nullptr);
    EXPECT_EQ(got->Parent()->Name().toStdString(), want.parent);
    const QRect bounds = got->BoundsRect();
    EXPECT_EQ(bounds.topLeft(), want.bounds.topLeft());
    if (std::string(want.kind) == "TLabel") {
      // Self-sized in a substitute face: within 2 pixels of the designed width. Its height is
      // the substitute's line height, which nothing else depends on.
      EXPECT_NEAR(bounds.width(), want.bounds.width(), 2) << want.caption;
      const auto* label = static_cast<const vcl::TLabel*>(got);
      EXPECT_EQ(label->Caption().toStdString(), want.caption);
      EXPECT_EQ(label->Transparent(), want.transparent);
    } else {
      EXPECT_EQ(bounds.size(), want.bounds.size());
    }
    if (const auto* shape = dynamic_cast<const vcl::TShape*>(got)) {
      EXPECT_EQ(shape->Pen().Width(), want.penWidth);
    }
    const designed::Font font = designed::EffectiveFont(want);
    const vcl::TFont& drawn = got->EffectiveFont();
    EXPECT_EQ(got->ParentFont(), want.font.height == 0);
    EXPECT_EQ(drawn.Height(), font.height);
    EXPECT_EQ(drawn.Style() == vcl::TFontStyle::Bold, font.bold);
  }
}

TEST(AsDesigned, ControlsAreCreatedAndStackedInTheDesignedOrder) {
  TForm1& form = Window();
  std::vector<std::string> designedOrder, createdOrder;
  for (const designed::Control& c : designed::kControls) designedOrder.push_back(c.name);
  designedOrder.push_back("main");
  for (const vcl::TComponent* c : form.Components()) {
    // The layout's controls and timer; other components (accessible items) are not in the layout.
    if (dynamic_cast<const vcl::TControl*>(c) || dynamic_cast<const vcl::TTimer*>(c)) {
      createdOrder.push_back(c->Name().toStdString());
    }
  }
  EXPECT_EQ(Names(createdOrder), Names(designedOrder));

  // Among the children of one parent, Z order is the order they are drawn in.
  for (const char* parent : {"Form1", "Panel1", "Panel2", "Panel3", "Panel4"}) {
    SCOPED_TRACE(parent);
    std::vector<const designed::Control*> children;
    for (const designed::Control& c : designed::kControls) {
      if (std::string(c.parent) == parent) children.push_back(&c);
    }
    std::sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->z < b->z; });
    std::vector<std::string> wanted, drawn;
    for (const designed::Control* c : children) wanted.push_back(c->name);
    const vcl::TWinControl* owner = std::string(parent) == "Form1"
                                        ? &form
                                        : static_cast<const vcl::TWinControl*>(Control(parent));
    for (const vcl::TControl* c : owner->Controls()) drawn.push_back(c->Name().toStdString());
    EXPECT_EQ(Names(drawn), Names(wanted));
  }
}

TEST(AsDesigned, EachSignalGroupListsItsMembersInOrder) {
  TForm1& form = Window();
  for (int g = sgReady; g <= sgAckA; ++g) {
    const designed::Group& want = designed::kGroups[g];
    SCOPED_TRACE(want.name);
    const TSignalGroupMembers& members = GroupMembers(static_cast<TSignalGroup>(g));
    std::vector<std::string> wires, labels;
    for (auto wire : members.wires) wires.push_back((form.*wire)->Name().toStdString());
    for (auto label : members.labels) labels.push_back((form.*label)->Name().toStdString());
    EXPECT_EQ(Names(wires), Names({want.wires.begin(), want.wires.end()}));
    EXPECT_EQ(Names(labels), Names({want.labels.begin(), want.labels.end()}));
    // The layout marks the same controls with this group.
    for (const designed::Control& c : designed::kControls) {
      const bool member =
          std::count(want.wires.begin(), want.wires.end(), std::string(c.name)) +
              std::count(want.labels.begin(), want.labels.end(), std::string(c.name)) >
          0;
      EXPECT_EQ(member, c.group && std::string(c.group) == want.name) << c.name;
    }
  }
}

namespace {
// Bounding box of the ink of `label`'s caption drawn unclipped in its font at its own origin, in
// the label's coordinates, at device pixel ratio `ratio`.
std::optional<QRectF> CaptionInk(const vcl::TLabel& label, qreal ratio) {
  const int margin = 20;
  const vcl::TFont& font = label.EffectiveFont();
  QImage image(qCeil((label.Width() + 2 * margin) * ratio),
               qCeil((label.Height() + 2 * margin) * ratio), QImage::Format_ARGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font.ToQFont());
    painter.setPen(Qt::black);
    painter.drawText(margin, margin + font.TopLeading() + QFontMetrics(font.ToQFont()).ascent(),
                     label.Caption());
  }
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 160) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  return QRectF(x0 / ratio - margin, y0 / ratio - margin, (x1 + 1 - x0) / ratio,
                (y1 + 1 - y0) / ratio);
}
}  // namespace

TEST(AsDesigned, EveryCaptionsInkLiesInsideItsBox) {
  Window();
  const qreal ratio = MainWindow().Widget()->devicePixelRatioF();
  for (const designed::Control& c : designed::kControls) {
    if (std::string(c.kind) != "TLabel") continue;
    const auto* label = static_cast<const vcl::TLabel*>(Control(c.name));
    const auto ink = CaptionInk(*label, ratio);
    ASSERT_TRUE(ink.has_value()) << c.name;
    // Half a pixel of room: at ratio 2 a descender's last device row may pass the line height.
    const QRectF box(0, 0, label->Width(), label->Height());
    EXPECT_TRUE(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(*ink))
        << c.name << " \"" << c.caption << "\": ink from x " << ink->left() << " to "
        << ink->right() << ", y " << ink->top() << " to " << ink->bottom() << " in a box "
        << box.width() << " by " << box.height();
  }
}

TEST(AsDesigned, EveryJunctionDotJoinsTheWiresThatMeetAtIt) {
  // Each dot lies where a bus wire meets the vertical branch leaving it: with both wires and the
  // dot lit, every pixel of the branch's columns from the bus wire into the branch is at least
  // half lit (blue below half of the grey background's 128), so no background shows between.
  struct Junction {
    const char* dot;
    const char* bus;
    const char* branch;
  };
  const Junction junctions[] = {{"Label60", "Shape5", "Shape16"},
                                {"Label66", "Shape10", "Shape12"},
                                {"Label64", "Shape13", "Shape15"}};
  TForm1& form = Window();
  PaintGroup(sgCpuBus, vcl::clYellow);
  const Snapshot shot(form.Widget());
  const qreal k = shot.Ratio();
  for (const Junction& j : junctions) {
    const QRect bus = designed::WindowRect(*designed::Find(j.bus));
    const QRect branch = designed::WindowRect(*designed::Find(j.branch));
    const QRect between(branch.left(), bus.top(), branch.width(), branch.top() + 1 - bus.top());
    for (int y = qFloor(between.top() * k); y < qCeil((between.bottom() + 1) * k); ++y) {
      for (int x = qFloor(between.left() * k); x < qCeil((between.right() + 1) * k); ++x) {
        const QColor c = shot.Image().pixelColor(x, y);
        EXPECT_TRUE(c.red() > 191 && c.green() > 191 && c.blue() < 64)
            << j.dot << " between " << j.bus << " and " << j.branch << ": device pixel (" << x
            << "," << y << ") is " << c.name().toStdString();
      }
    }
  }
  ResetToStartUp();
}
