// Lifetimes in the window class library: whatever the order in which controls are created, given
// parents and destroyed, nothing is used after it is gone (run under AddressSanitizer in the
// sanitizer build), and a font or pen copied is one of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "vcl/forms.h"
#include "vcl/label.h"
#include "vcl/shape.h"
#include "vcl/stdctrls.h"

using namespace vcl;

namespace {

// A form with a panel that parents a label and a display, created in either order.
struct Family {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TPanel* panel = nullptr;
  TLabel* label = nullptr;
  TEdit* edit = nullptr;

  explicit Family(bool childrenFirst) {
    form->SetClientSize(200, 100);
    if (!childrenFirst) panel = new TPanel(form.get());
    label = new TLabel(form.get());
    edit = new TEdit(form.get());
    if (childrenFirst) panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 150, 80);
    label->SetParent(panel);
    label->SetBounds(5, 5, 1, 1);
    label->SetCaption("x");
    edit->SetParent(panel);
    edit->SetBounds(5, 40, 60, 21);
    form->Show();
  }
};

}  // namespace

TEST(Ownership, ChildrenCreatedBeforeTheirParentDieWithTheFormSoundly) {
  // The form destroys what it owns newest first: here the panel before the children it parents.
  Family family(/*childrenFirst=*/true);
  ASSERT_EQ(family.form->Components().back(), family.panel);
  family.form.reset();
}

TEST(Ownership, AnyOrderOfDestructionLeavesEveryoneConsistent) {
  enum Member { kPanel, kLabel, kEdit };
  const char* const names[] = {"panel", "label", "edit"};
  for (const bool childrenFirst : {true, false}) {
    std::array<Member, 3> order = {kPanel, kLabel, kEdit};
    do {
      std::string trace = childrenFirst ? "children first; delete" : "panel first; delete";
      for (Member m : order) trace += std::string(" ") + names[m];
      SCOPED_TRACE(trace);
      Family f(childrenFirst);
      QWidget* editWindow = f.edit->Widget();
      for (Member m : order) {
        switch (m) {
          case kPanel:
            delete f.panel;
            f.panel = nullptr;
            break;
          case kLabel:
            delete f.label;
            f.label = nullptr;
            break;
          case kEdit:
            delete f.edit;
            f.edit = nullptr;
            break;
        }
        // The owner lists exactly the survivors; the survivors' parent is alive or none.
        std::vector<TComponent*> alive;
        for (TComponent* c : {static_cast<TComponent*>(f.panel), static_cast<TComponent*>(f.label),
                              static_cast<TComponent*>(f.edit)}) {
          if (c) alive.push_back(c);
        }
        std::vector<TComponent*> listed = f.form->Components();
        std::sort(alive.begin(), alive.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, alive);
        for (TControl* child : {static_cast<TControl*>(f.label), static_cast<TControl*>(f.edit)}) {
          if (!child) continue;
          EXPECT_EQ(child->Parent(), f.panel);
          if (f.panel) {
            const auto& siblings = f.panel->Controls();
            EXPECT_NE(std::find(siblings.begin(), siblings.end(), child), siblings.end());
          }
        }
        if (f.panel) {
          EXPECT_EQ(f.panel->Controls().size(), (f.label ? 1u : 0u) + (f.edit ? 1u : 0u));
        }
        if (f.edit) {
          // The display keeps its own window whatever happened to its parent's.
          EXPECT_EQ(f.edit->Widget(), editWindow);
          EXPECT_EQ(editWindow->parentWidget(), f.panel ? f.panel->Widget() : nullptr);
        }
        (void)f.form->Widget()->grab();  // draws whatever is left
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(Ownership, AControlWhoseParentIsGoneCanBeGivenANewOne) {
  Family family(/*childrenFirst=*/true);
  delete family.panel;
  ASSERT_EQ(family.label->Parent(), nullptr);
  ASSERT_EQ(family.edit->Parent(), nullptr);
  family.label->SetParent(family.form.get());
  family.edit->SetParent(family.form.get());
  family.edit->SetText("7");
  EXPECT_EQ(family.edit->Widget()->parentWidget(), family.form->Widget());
  EXPECT_EQ(static_cast<QLineEdit*>(family.edit->Widget())->text(), "7");
  EXPECT_EQ(family.form->Controls().size(), 2u);
  EXPECT_EQ(family.form->GraphicControlAt(QPoint(6, 6)), family.label);
}

TEST(Ownership, AnOwnedComponentIsFoundByItsWholeNameInAnyCase) {
  TComponent owner(nullptr);
  auto* count = new TComponent(&owner);
  count->SetName("LblCount");
  auto* total = new TComponent(&owner);
  total->SetName("LblCountTotal");
  auto* russian = new TComponent(&owner);
  russian->SetName(QString::fromUtf8("Счёт"));
  EXPECT_EQ(owner.FindComponent("lblcount"), count);
  EXPECT_EQ(owner.FindComponent("LBLCOUNTTOTAL"), total);
  EXPECT_EQ(owner.FindComponent(QString::fromUtf8("СЧЁТ")), russian);
  EXPECT_EQ(owner.FindComponent("LblCoun"), nullptr) << "a name's beginning is not the name";
  EXPECT_EQ(owner.FindComponent("LblCountT"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(FontCopy, ACopyIsAFontOfItsOwn) {
  TFont original;
  int originalChanges = 0;
  original.SetOnChange([&] { ++originalChanges; });
  original.SetName("Liberation Serif");
  original.SetHeight(21);
  original.SetStyle(TFontStyle::Bold);
  original.SetColor(clYellow);
  original.SetStretch(88);
  original.SetTopLeading(6);
  originalChanges = 0;

  TFont copy(original);
  EXPECT_EQ(copy.Name(), "Liberation Serif");
  EXPECT_EQ(copy.Height(), 21);
  EXPECT_EQ(copy.Style(), TFontStyle::Bold);
  EXPECT_EQ(copy.Color(), clYellow);
  EXPECT_EQ(copy.Stretch(), 88);
  EXPECT_EQ(copy.TopLeading(), 6);
  EXPECT_NE(copy.ShapeVersion(), original.ShapeVersion()) << "no two fonts share a version";
  copy.SetHeight(30);
  copy.SetColor(clBlack);
  EXPECT_EQ(originalChanges, 0) << "the copy does not call the original's handler";
  EXPECT_EQ(original.Height(), 21);

  // Assigning keeps the target's own handler, which hears of one change.
  TFont target;
  int targetChanges = 0;
  target.SetOnChange([&] { ++targetChanges; });
  const std::uint64_t before = target.ShapeVersion();
  target = original;
  EXPECT_EQ(targetChanges, 1);
  EXPECT_EQ(originalChanges, 0);
  EXPECT_EQ(target.Height(), 21);
  EXPECT_NE(target.ShapeVersion(), before);
  EXPECT_NE(target.ShapeVersion(), original.ShapeVersion());
  target = original;
  EXPECT_EQ(targetChanges, 1) << "assigning an equal font changes nothing";
}

TEST(PenCopy, ACopyIsAPenOfItsOwn) {
  TPen original;
  int originalChanges = 0;
  original.SetOnChange([&] { ++originalChanges; });
  original.SetColor(clYellow);
  original.SetWidth(10);
  originalChanges = 0;

  TPen copy(original);
  EXPECT_EQ(copy.Color(), clYellow);
  EXPECT_EQ(copy.Width(), 10);
  copy.SetColor(clBlack);
  copy.SetWidth(3);
  EXPECT_EQ(originalChanges, 0) << "the copy does not call the original's handler";
  EXPECT_EQ(original.Color(), clYellow);
  EXPECT_EQ(original.Width(), 10);

  // Assigning keeps the target's own handler, which hears of one change.
  TPen target;
  int targetChanges = 0;
  target.SetOnChange([&] { ++targetChanges; });
  target = original;
  EXPECT_EQ(targetChanges, 1);
  EXPECT_EQ(originalChanges, 0);
  EXPECT_EQ(target.Color(), clYellow);
  EXPECT_EQ(target.Width(), 10);
  target = original;
  EXPECT_EQ(targetChanges, 1) << "assigning an equal pen changes nothing";
}

// A shape's pen, copied, outlives the shape: changing the copy reaches no shape that is gone.
TEST(PenCopy, ACopyOfAShapesPenOutlivesTheShape) {
  auto form = std::make_unique<TForm>(nullptr);
  auto* shape = new TShape(form.get());
  shape->SetParent(form.get());
  shape->Pen().SetWidth(10);
  TPen kept = shape->Pen();
  form.reset();
  kept.SetColor(clYellow);
  kept.SetWidth(2);
  EXPECT_EQ(kept.Color(), clYellow);
  EXPECT_EQ(kept.Width(), 2);
}
