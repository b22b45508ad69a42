// Start-up order: Form1 is set before any control exists, FormCreate fills the window before it
// is first shown, and the slider's initial position raises no change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "transfer.h"
#include "unit1.h"

namespace {
// Records what the window looks like at the moment it is first shown.
class FirstShow : public QObject {
 public:
  bool seen = false;
  QString cpu, object;
  bool anyYellow = true;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::Show && !seen && Form1 && target == Form1->Widget()) {
      seen = true;
      cpu = Form1->Edit1->Text();
      object = Form1->Edit2->Text();
      anyYellow = false;
      for (int g = sgReady; g <= sgAckA; ++g) {
        for (auto wire : GroupMembers(static_cast<TSignalGroup>(g)).wires) {
          anyYellow |= (Form1->*wire)->Pen().Color() != vcl::clBlack;
        }
      }
    }
    return false;
  }
};

}  // namespace

TEST(StartUp, TheWindowIsFilledBeforeItIsFirstShown) {
  FirstShow probe;
  qApp->installEventFilter(&probe);
  ASSERT_EQ(Form1, nullptr);
  vcl::TApplication application;
  int argc = 1;
  char name[] = "vebra";
  char* argv[] = {name, nullptr};
  application.Initialize(argc, argv);
  application.CreateForm(Form1);
  qApp->removeEventFilter(&probe);

  ASSERT_TRUE(probe.seen);
  EXPECT_EQ(probe.cpu, "10");
  EXPECT_EQ(probe.object, "0");
  EXPECT_FALSE(probe.anyYellow);
  EXPECT_EQ(application.MainForm(), Form1);
  EXPECT_TRUE(Form1->Widget()->isVisible());
  EXPECT_FALSE(Running);
  EXPECT_FALSE(Form1->main->Enabled());
  EXPECT_EQ(Form1->main->Interval(), 1000);
  EXPECT_EQ(Form1->TrackBar1->Position(), 1000);
}
