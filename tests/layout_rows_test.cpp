// Building the window checks every name its layout tables use: a row that names no fitting
// control stops the program with one line naming the table and the row, before anything is
// shown, instead of making an invisible control or using a control of the wrong kind.
#include <gtest/gtest.h>

#include <vector>

#include "layout.h"
#include "unit1.h"
#include "vcl/console.h"

namespace {

using layout::AccessibleRow;
using layout::ControlRow;
using layout::FontCode;
using layout::HintRow;

// A window built from tables of the test's own.
class TableForm : public TForm1 {
 public:
  // The base class is built before the three vectors are filled, and an override is not reached
  // from a base constructor, so the tables can only be read later, once `Create` is called on the
  // finished form.
  TableForm(std::vector<ControlRow> controls, std::vector<HintRow> hints,
            std::vector<AccessibleRow> accessible)
      : TForm1(nullptr),
        controls_(std::move(controls)),
        hints_(std::move(hints)),
        accessible_(std::move(accessible)) {}

 protected:
  // Does not call the inherited version, so the form is built from the test's rows alone.
  void ReadState() override { ReadLayout({controls_, hints_, accessible_}); }

 private:
  std::vector<ControlRow> controls_;
  std::vector<HintRow> hints_;
  std::vector<AccessibleRow> accessible_;
};

// Its parent is the window itself, which needs no row of its own, so this row can come first.
const ControlRow kPanel = {&TForm1::Panel1, "Panel1",         "Form1",        64, 24, 81, 153,
                           nullptr,         FontCode::Parent, {.tabOrder = 0}};
// Valid only after `kPanel`, since a parent must be made by an earlier row.
const ControlRow kTitle = {&TForm1::Label1, "Label1",      "Panel1", 24, 8, 37, 20,
                           "CPU",           FontCode::H16, {}};
// A control without a window of its own: it can carry a hint, but can be neither a parent nor the
// target of accessible text.
const ControlRow kWire = {&TForm1::Shape2, "Shape2",         "Form1",         152, 49, 225, 3,
                          nullptr,         FontCode::Parent, {.penWidth = 10}};
// Not a visual control, so even a hint on it is refused.
const ControlRow kTimer = {&TForm1::main, "main",           "Form1",           0, 0, 0, 0,
                           nullptr,       FontCode::Parent, {.enabled = false}};

// Works on a copy and leaves the member pointer alone: `kTitle` renamed to "Label2" still makes
// `Label1`, which is how the case of one member made twice arises.
ControlRow Renamed(ControlRow row, const char* name) {
  row.name = name;
  return row;
}
ControlRow WithParent(ControlRow row, const char* parent) {
  row.parent = parent;
  return row;
}

// Each case holds a single fault. Rows are counted from 1 within their own table, so a bad first
// hint is hint row 1 even after two control rows.
struct BadTables {
  const char* what;
  std::vector<ControlRow> controls;
  std::vector<HintRow> hints;
  std::vector<AccessibleRow> accessible;
  // A regular expression, hence the escaped brackets around the row's name.
  const char* line;  // the report, after the program's name
};

}  // namespace

TEST(LayoutRows, AWrongNameStopsTheBuildWithOneLineNamingTheRow) {
  // The child process runs the test binary afresh up to the failing statement, instead of carrying
  // on from a fork of a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BadTables cases[] = {
      {"misspelt parent",
       {kPanel, WithParent(kTitle, "Panl1")},
       {},
       {},
       R"(layout error in control row 2 \(Label1\): the parent "Panl1" names no control made so far)"},
      {"parent made by a later row",
       {kTitle, kPanel},
       {},
       {},
       R"(layout error in control row 1 \(Label1\): the parent "Panel1" names no control made so far)"},
      {"parent that is no windowed control",
       {kWire, WithParent(kTitle, "Shape2")},
       {},
       {},
       R"(layout error in control row 2 \(Label1\): the parent "Shape2" is of another kind)"},
      {"a name taken twice",
       {kPanel, Renamed(kTitle, "Panel1")},
       {},
       {},
       R"(layout error in control row 2 \(Panel1\): the name is taken by an earlier row)"},
      {"one member made by two rows",
       {kPanel, kTitle, Renamed(kTitle, "Label2")},
       {},
       {},
       R"(layout error in control row 3 \(Label2\): its member was already made by an earlier row)"},
      {"misspelt hint target",
       {kWire},
       {{"Shape2", "the wire"}, {"Shap2", "the wire"}},
       {},
       R"(layout error in hint row 2 \(Shap2\): the control "Shap2" names no control made so far)"},
      {"hint on the timer",
       {kWire, kTimer},
       {{"main", "the timer"}},
       {},
       R"(layout error in hint row 1 \(main\): the control "main" is of another kind)"},
      {"accessible text on a graphic control",
       {kPanel, kWire},
       {},
       {{"Panel1", "CPU", "the CPU block"}, {"Shape2", "data bus", "DB"}},
       R"(layout error in accessible text row 2 \(Shape2\): the windowed control "Shape2" is of another kind)"},
      {"misspelt accessible target",
       {kPanel},
       {},
       {{"Edit1", "CPU units", "How many units the CPU side holds."}},
       R"(layout error in accessible text row 1 \(Edit1\): the windowed control "Edit1" names no control made so far)"},
  };
  // Each build ends its own child process, so one case's exit and application object cannot affect
  // the next. The pattern lets other output come before the report but nothing after it.
  for (const BadTables& c : cases) {
    SCOPED_TRACE(c.what);
    // The line begins with the name the program was started by, whatever class its windows have.
    EXPECT_EXIT(
        {
          vcl::SetProgramName(QStringLiteral("started-as"));
          vcl::TApplication application;
          application.SetWindowClass(QStringLiteral("window-class"));
          TableForm form(c.controls, c.hints, c.accessible);
          form.Create();
        },
        ::testing::ExitedWithCode(1), std::string("(^|\n)started-as: ") + c.line + "\n$");
  }
}
