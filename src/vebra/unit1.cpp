// The main window: built from its stored layout, with its event handlers.
#include "unit1.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "layout.h"
#include "narration.h"
#include "transfer.h"
#include "vcl/console.h"
#include "vcl/icon.h"
#include "vcl/translate.h"

TForm1* Form1 = nullptr;
std::optional<int> ChosenSpeechRate;

namespace {
// Properties only some kinds of control have; the rest are common to every row.
void ApplyKindProperties(const layout::ControlRow& row, TShape& shape) {
  shape.Pen().SetWidth(row.other.penWidth);
}
void ApplyKindProperties(const layout::ControlRow& row, TLabel& label) {
  label.SetTransparent(row.other.transparent);
  label.SetCaption(QString::fromUtf8(row.caption));
}
void ApplyKindProperties(const layout::ControlRow&, TPanel&) {}
void ApplyKindProperties(const layout::ControlRow& row, TEdit& edit) {
  edit.SetEnabled(row.other.enabled);
}
void ApplyKindProperties(const layout::ControlRow& row, TButton& button) {
  button.SetCaption(QString::fromUtf8(row.caption));
}
void ApplyKindProperties(const layout::ControlRow& row, TTrackBar& bar) {
  bar.SetMin(row.other.min);
  bar.SetMax(row.other.max);
  bar.SetPosition(row.other.position);
}

// Which row of which layout table is being read, for the report of a row that is wrong.
struct Row {
  const char* table;
  std::size_t index;
  const char* name;
};

// A layout row that cannot be built: the tables are fixed when the program is built, so this is
// a mistake in them, reported in one line before anything is shown.
[[noreturn]] void BadRow(const Row& row, const QString& problem) {
  std::fprintf(stderr, "%s: layout error in %s row %zu (%s): %s\n", qPrintable(vcl::ProgramName()),
               row.table, row.index + 1, row.name, qPrintable(problem));
  std::fflush(stderr);
  std::_Exit(1);
}

// The control of `form` that `name` names, of kind T; a row that names none stops the program.
template <typename T>
T* Named(TForm1& form, const char* name, const char* what, const Row& row) {
  vcl::TComponent* found = QString(name) == form.Name() ? &form : form.FindComponent(name);
  auto* control = dynamic_cast<T*>(found);
  if (!control) {
    BadRow(row,
           QStringLiteral("%1 \"%2\" %3")
               .arg(what, name, found ? "is of another kind" : "names no control made so far"));
  }
  return control;
}

// The window's own properties.
void ReadWindow(TForm1& form, const layout::WindowProperties& window) {
  form.SetName("Form1");
  form.SetCaption(window.caption);
  form.SetColor(window.color);
  layout::ApplyFont(window.font, form.Font());
  form.SetBorderStyle(vcl::TBorderStyle::Single);
  form.SetClientSize(window.clientWidth, window.clientHeight);
  form.SetScreenPosition(window.screenLeft, window.screenTop);
  // The icon at every size built into the program, each file named by its size.
  form.SetIcon(vcl::IconFromFolder(QStringLiteral(":/icons")));
}

// One control per row, in the rows' order, each into the member its row names.
void ReadControls(TForm1& form, std::span<const layout::ControlRow> rows) {
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const layout::ControlRow& row = rows[index];
    const Row where{"control", index, row.name};
    if (QString(row.name) == form.Name() || form.FindComponent(row.name)) {
      BadRow(where, QStringLiteral("the name is taken by an earlier row"));
    }
    std::visit(
        [&](auto slot) {
          using Control = std::remove_pointer_t<std::remove_reference_t<decltype(form.*slot)>>;
          if (form.*slot) {
            BadRow(where, QStringLiteral("its member was already made by an earlier row"));
          }
          auto* control = new Control(&form);
          form.*slot = control;
          control->SetName(row.name);
          if constexpr (std::is_same_v<Control, TTimer>) {
            control->SetEnabled(row.other.enabled);
          } else {
            auto* parent = Named<vcl::TWinControl>(form, row.parent, "the parent", where);
            layout::ApplyFont(row.font, control->Font());
            control->SetBounds(row.left, row.top, row.width, row.height);
            control->SetParent(parent);
            if constexpr (std::is_base_of_v<vcl::TWinControl, Control>) {
              control->SetTabOrder(row.other.tabOrder);
            }
            ApplyKindProperties(row, *control);
          }
        },
        row.slot);
  }
}

void ReadHints(TForm1& form, std::span<const layout::HintRow> rows) {
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const layout::HintRow& row = rows[index];
    Named<vcl::TControl>(form, row.control, "the control", {"hint", index, row.control})
        ->SetHint(vcl::Translate("Layout", row.hint));
  }
}

void ReadAccessibleTexts(TForm1& form, std::span<const layout::AccessibleRow> rows) {
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const layout::AccessibleRow& row = rows[index];
    auto* control = Named<vcl::TWinControl>(form, row.control, "the windowed control",
                                            {"accessible text", index, row.control});
    control->SetAccessibleName(vcl::Translate("Layout", row.name));
    control->SetAccessibleDescription(vcl::Translate("Layout", row.description));
  }
}
}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

void TForm1::ReadState() { ReadLayout(layout::MainWindow()); }

void TForm1::ReadLayout(const layout::Tables& tables) {
  ReadWindow(*this, layout::kWindow);
  ReadControls(*this, tables.controls);
  ReadHints(*this, tables.hints);
  ReadAccessibleTexts(*this, tables.accessible);
  const std::optional<int> rate =
      TSpeechTiming::ListenerWordsPerMinute(ChosenSpeechRate, TSpeechTiming::OrcaSettingsFolder());
  Narrator =
      new TNarrator(*this, TSpeechTiming(rate.value_or(TSpeechTiming::kDefaultWordsPerMinute)));

  // The event bindings stored with the layout; the slider's is attached after its position is
  // set, so loading raises no change.
  SetOnCreate([this](TObject* sender) { FormCreate(sender); });
  Button1->SetOnClick([this](TObject* sender) { Button1Click(sender); });
  Button2->SetOnClick([this](TObject* sender) { Button2Click(sender); });
  TrackBar1->SetOnChange([this](TObject* sender) { TrackBar1Change(sender); });
  main->SetOnTimer([this](TObject* sender) { mainTimer(sender); });
  AddShortCut(Qt::Key_N, [this](TObject* sender) { NextPhaseKey(sender); });
}

// Each handler that moves the lesson on lets a screen reader hear what changed.
void TForm1::FormCreate(TObject*) {
  InitTransfer();
  Narrator->Reset();
}

void TForm1::Button1Click(TObject*) {
  StartTransfer();
  // A run gone through by hand goes on by itself again.
  if (Running) main->SetEnabled(true);
  Narrator->Update();
}

void TForm1::Button2Click(TObject*) {
  RequestStop();
  Narrator->Update();
}

void TForm1::TrackBar1Change(TObject*) {
  SetStepPeriod();
  Narrator->PaceChanged();
}

void TForm1::mainTimer(TObject*) {
  {
    // A step may recolour several groups and write the counts: they reach the screen together,
    // in one redraw, before the narrator tells of them and before the handler returns.
    vcl::TRepaintBatch oneFrame;
    StepTransfer();
  }
  Narrator->Update();
}

void TForm1::NextPhaseKey(TObject*) {
  StartTransfer();
  main->SetEnabled(false);
  StepTransfer();
  Narrator->Update();
}

void TForm1::SetStepPeriod() { main->SetInterval(TrackBar1->Position()); }
