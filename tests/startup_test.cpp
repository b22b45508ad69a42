// Start-up order: Form1 is set before the window's first control exists, FormCreate has painted
// every grouped wire and label black and filled the displays before the window is first shown,
// and the step timer and slider start at 1000 with the timer off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <string>

#include "support/designed.h"
#include "transfer.h"
#include "unit1.h"

namespace {
// Records the window's state at the moments start-up passes through.
class StartUpProbe : public QObject {
 public:
  // When the window got its caption, the first thing its stored layout sets, before any control.
  bool captionSeen = false;
  bool formSetAtCaption = false;
  std::size_t componentsAtCaption = 0;
  // When the window was first shown.
  bool shown = false;
  QString cpu, object;
  std::string notBlack;  // grouped wires and labels not clBlack, by name

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || !widget->isWindow()) return false;
    if (event->type() == QEvent::WindowTitleChange && !captionSeen) {
      captionSeen = true;
      formSetAtCaption = Form1 && Form1->Widget() == widget;
      componentsAtCaption = Form1 ? Form1->Components().size() : 0;
    }
    if (event->type() == QEvent::Show && !shown && Form1 && widget == Form1->Widget()) {
      shown = true;
      cpu = Form1->Edit1->Text();
      object = Form1->Edit2->Text();
      for (const designed::Group& g : designed::kGroups) {
        for (const char* name : g.wires) {
          auto* wire = dynamic_cast<TShape*>(Form1->FindComponent(name));
          if (!wire || wire->Pen().Color() != vcl::clBlack) notBlack += std::string(" ") + name;
        }
        for (const char* name : g.labels) {
          auto* label = dynamic_cast<TLabel*>(Form1->FindComponent(name));
          if (!label || label->Font().Color() != vcl::clBlack) notBlack += std::string(" ") + name;
        }
      }
    }
    return false;
  }
};

}  // namespace

TEST(StartUp, TheWindowIsFilledBeforeItIsFirstShown) {
  StartUpProbe probe;
  qApp->installEventFilter(&probe);
  ASSERT_EQ(Form1, nullptr);
  vcl::TApplication application;
  int argc = 1;
  char name[] = "vebra";
  char* argv[] = {name, nullptr};
  application.Initialize(argc, argv);
  application.CreateForm(Form1);
  qApp->removeEventFilter(&probe);

  ASSERT_TRUE(probe.captionSeen);
  EXPECT_TRUE(probe.formSetAtCaption) << "Form1 is set before the layout is read";
  EXPECT_EQ(probe.componentsAtCaption, 0u) << "and before its first control exists";
  ASSERT_TRUE(probe.shown);
  EXPECT_EQ(probe.cpu, "10");
  EXPECT_EQ(probe.object, "0");
  // The layout gives labels clWindowText: only InitTransfer makes them clBlack.
  EXPECT_EQ(probe.notBlack, "") << "not black when first shown";
  EXPECT_EQ(application.MainForm(), Form1);
  EXPECT_TRUE(Form1->Widget()->isVisible());
  EXPECT_FALSE(Running);
  EXPECT_FALSE(Form1->main->Enabled());
  EXPECT_EQ(Form1->main->Interval(), 1000);
  EXPECT_EQ(Form1->TrackBar1->Position(), 1000);
}
