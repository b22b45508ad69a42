// What the pointer and the keys reach in the main window: the hint of the element drawn topmost
// under the pointer, probed along every wire and over every block, and Return and keypad Enter
// pressing the focused button.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QToolTip>
#include <QWheelEvent>

#include "support/main_window.h"
#include "support/main_window_test.h"

using testing_support::ResetToStartUp;

namespace {

class PointerAndKeys : public testing_support::ActiveMainWindow {
 protected:
  void TearDown() override {
    HideHintNow();
    ActiveMainWindow::TearDown();
  }

  // Closes any hint at once (a hint closes on a wheel turn anywhere), so that what a probe finds
  // showing is what that probe asked for.
  void HideHintNow() {
    QWheelEvent wheel(QPointF(1, 1), form.Widget()->mapToGlobal(QPointF(1, 1)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.Widget(), &wheel);
  }

  // The hint shown when the pointer rests on window point `p`, or "" when none shows. The
  // request goes where Qt sends it: to the innermost window under the pointer.
  std::string HintAt(QPoint p) {
    HideHintNow();
    if (QToolTip::isVisible()) return "(the previous hint is still showing)";
    QWidget* target = form.Widget()->childAt(p);
    if (!target) target = form.Widget();
    QHelpEvent help(QEvent::ToolTip, target->mapFrom(form.Widget(), p),
                    form.Widget()->mapToGlobal(p));
    QApplication::sendEvent(target, &help);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  }
};

// The designed places of the blocks (window coordinates) and the first word of their hints.
struct Block {
  const char* name;
  QRect rect;
  const char* hint;
};
const Block kBlocks[] = {
    {"CPU", QRect(64, 24, 81, 153), "CPU"},
    {"PPI", QRect(376, 24, 137, 281), "PPI"},
    {"OBJ", QRect(776, 24, 113, 273), "OBJ"},
    {"DC 1", QRect(240, 176, 57, 121), "DC 1"},
};
// The windowed controls inside or beside the blocks, which carry no hint of their own.
const QRect kQuietControls[] = {
    QRect(64 + 8, 24 + 80, 65, 21),     // Edit1
    QRect(776 + 24, 24 + 56, 65, 21),   // Edit2
    QRect(776 + 16, 24 + 184, 81, 25),  // Button1
    QRect(776 + 16, 24 + 224, 81, 25),  // Button2
    QRect(96, 584, 561, 42),            // TrackBar1, as far as the client area shows it
};

// The signal the block under `p` or else the wire itself must name.
std::string Expected(QPoint p, const char* signal) {
  for (const Block& b : kBlocks) {
    if (b.rect.contains(p)) return b.hint;
  }
  return signal;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST_F(PointerAndKeys, AlongEveryWireTheHintIsTheWiresSignalOrTheBlockOverIt) {
  struct Wire {
    const char* name;
    QRect rect;
    const char* signal;
  };
  const Wire wires[] = {
      {"Shape2", QRect(152, 49, 225, 3), "DB"},
      {"Shape4", QRect(512, 49, 265, 3), "Ready"},
      {"Shape5", QRect(144, 97, 233, 3), "CB"},
      {"Shape8", QRect(336, 129, 41, 3), "CB"},
      {"Shape16", QRect(336, 106, 4, 25), "CB"},
      {"Shape10", QRect(144, 153, 233, 3), "AB"},
      {"Shape11", QRect(320, 185, 57, 3), "AB"},
      {"Shape12", QRect(320, 154, 4, 31), "AB"},
      {"Shape13", QRect(176, 193, 65, 3), "AB"},
      {"Shape14", QRect(192, 281, 49, 3), "AB"},
      {"Shape15", QRect(192, 200, 4, 81), "AB"},
      {"Shape18", QRect(176, 155, 4, 38), "AB"},
      {"Shape17", QRect(296, 225, 81, 3), "CS"},
      {"Shape41", QRect(512, 82, 265, 5), "KA"},
      {"Shape1", QRect(512, 114, 265, 5), "KB"},
      {"Shape34", QRect(512, 177, 265, 3), "ACK(b)"},
      {"Shape9", QRect(512, 209, 265, 3), "STB(b)"},
      {"Shape3", QRect(512, 241, 265, 3), "STB(a)"},
      {"Shape19", QRect(512, 273, 265, 3), "ACK(a)"},
  };
  for (const Wire& w : wires) {
    const bool vertical = w.rect.height() > w.rect.width();
    const int length = vertical ? w.rect.height() : w.rect.width();
    for (int i = 0; i < length; ++i) {
      const QPoint p = vertical ? QPoint(w.rect.center().x(), w.rect.top() + i)
                                : QPoint(w.rect.left() + i, w.rect.center().y());
      const std::string expected = Expected(p, w.signal);
      const std::string shown = HintAt(p);
      EXPECT_TRUE(StartsWith(shown, expected + (expected == w.signal ? "" : ":")))
          << w.name << " at " << p.x() << "," << p.y() << " shows \"" << shown << "\", not "
          << expected;
    }
  }
}

TEST_F(PointerAndKeys, EveryBlockShowsItsOwnHintAndItsControlsNoneOfTheirs) {
  for (const Block& b : kBlocks) {
    for (int y = b.rect.top(); y <= b.rect.bottom(); y += 4) {
      for (int x = b.rect.left(); x <= b.rect.right(); x += 4) {
        const QPoint p(x, y);
        bool quiet = false;
        for (const QRect& c : kQuietControls) quiet |= c.contains(p);
        if (quiet) continue;
        const std::string shown = HintAt(p);
        EXPECT_TRUE(StartsWith(shown, std::string(b.hint) + ":"))
            << b.name << " at " << x << "," << y << " shows \"" << shown << "\"";
      }
    }
  }
  // The one from the report: the data bus arrowhead lies under the PPI block there.
  EXPECT_TRUE(StartsWith(HintAt(QPoint(378, 50)), "PPI:"));
  for (const QRect& c : kQuietControls) {
    EXPECT_EQ(HintAt(c.center()), "") << "at " << c.center().x() << "," << c.center().y();
  }
}

TEST_F(PointerAndKeys, OnlyTheGlyphOfATransparentLabelAnswers) {
  struct Probe {
    QPoint p;
    const char* expected;  // "" for none
  };
  const Probe probes[] = {
      {QPoint(337, 95), "CB"},   // on the junction dot of CB, above its wires
      {QPoint(337, 70), ""},     // in the dot's box, on bare grey
      {QPoint(321, 150), "AB"},  // on the junction dot of AB
      {QPoint(321, 120), ""},    // in that dot's box, on bare grey
      {QPoint(217, 219), "AB"},  // on the first ellipsis dot
      {QPoint(217, 205), ""},    // between the ellipsis dots' glyphs, inside all three boxes
      {QPoint(450, 450), ""},    // the window's bare grey
  };
  for (const Probe& probe : probes) {
    const std::string shown = HintAt(probe.p);
    if (*probe.expected == '\0') {
      EXPECT_EQ(shown, "") << probe.p.x() << "," << probe.p.y();
    } else {
      EXPECT_TRUE(StartsWith(shown, probe.expected))
          << probe.p.x() << "," << probe.p.y() << " shows \"" << shown << "\"";
    }
  }
}

TEST_F(PointerAndKeys, ReturnAndKeypadEnterPressTheFocusedButton) {
  struct Key {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Key keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.what);
    ResetToStartUp();
    ASSERT_EQ(QApplication::focusWidget(), form.Button1->Widget());
    QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    EXPECT_TRUE(Running) << "Start begins a run";
    EXPECT_TRUE(form.main->Enabled());
    EXPECT_FALSE(StopRequested);

    form.Button2->Widget()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    EXPECT_TRUE(StopRequested) << "Stop requests a stop";
    EXPECT_TRUE(Running) << "which comes at the end of the pass";
  }
}
