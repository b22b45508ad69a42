// The main window: built from its stored layout, with its event handlers.
#include "unit1.h"

#include <type_traits>
#include <variant>

#include "layout.h"
#include "transfer.h"

// Builds the lesson's window from the layout tables and passes its events on to the transfer
// model. ReadState creates the controls row by row and stores each in the form's own member, then
// adds hints and accessible texts, and binds the handlers last, when the controls they use exist.
// The handlers hold no logic of their own: the buttons start a run and ask for its end, and each
// tick of the timer `main` makes one step. The slider sets how far apart those ticks are.
TForm1* Form1 = nullptr;

namespace {
// Properties only some kinds of control have; the rest are common to every row.
void ApplyKindProperties(const layout::ControlRow& row, TShape& shape) {
  shape.Pen().SetWidth(row.other.penWidth);
}
void ApplyKindProperties(const layout::ControlRow& row, TLabel& label) {
  label.SetTransparent(row.other.transparent);
  label.SetCaption(QString::fromUtf8(row.caption));
}
// Empty but needed: the visit in ReadState calls an overload for every kind of control except the
// timer.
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
}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

void TForm1::ReadState() {
  const layout::WindowProperties& window = layout::kWindow;
  SetName("Form1");
  SetCaption(window.caption);
  SetColor(window.color);
  layout::ApplyFont(window.font, Font());
  SetBorderStyle(vcl::TBorderStyle::Single);
  SetClientSize(window.clientWidth, window.clientHeight);
  SetScreenPosition(window.screenLeft, window.screenTop);

  for (const layout::ControlRow& row : layout::Controls()) {
    // The slot is a pointer to a form member, and its type picks the class to create: for a member
    // of type TButton*, `this->*slot` is a TButton*&, which strips down to TButton.
    std::visit(
        [&](auto slot) {
          using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*slot)>>;
          auto* control = new Control(this);
          this->*slot = control;
          control->SetName(row.name);
          if constexpr (std::is_same_v<Control, TTimer>) {
            control->SetEnabled(row.other.enabled);
          } else {
            // The parent is looked up by name among the controls made so far, so a container's row
            // must come before those of its children. "Form1", set above, stands for the form
            // itself.
            auto* parent = static_cast<vcl::TWinControl*>(
                QString(row.parent) == Name() ? this : FindComponent(row.parent));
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

  for (const layout::HintRow& row : layout::Hints()) {
    // The result is used unchecked: each hint row must name a control created above, and not the
    // timer.
    static_cast<vcl::TControl*>(FindComponent(row.control))->SetHint(QString::fromUtf8(row.hint));
  }
  for (const layout::AccessibleRow& row : layout::AccessibleTexts()) {
    auto* control = static_cast<vcl::TWinControl*>(FindComponent(row.control));
    control->SetAccessibleName(QString::fromUtf8(row.name));
    control->SetAccessibleDescription(QString::fromUtf8(row.description));
  }

  // The event bindings stored with the layout; the slider's is attached after its position is
  // set, so loading raises no change.
  SetOnCreate([this](TObject* sender) { FormCreate(sender); });
  Button1->SetOnClick([this](TObject* sender) { Button1Click(sender); });
  Button2->SetOnClick([this](TObject* sender) { Button2Click(sender); });
  TrackBar1->SetOnChange([this](TObject* sender) { TrackBar1Change(sender); });
  main->SetOnTimer([this](TObject* sender) { mainTimer(sender); });
}

void TForm1::FormCreate(TObject*) { InitTransfer(); }

void TForm1::Button1Click(TObject*) { StartTransfer(); }

void TForm1::Button2Click(TObject*) { RequestStop(); }

void TForm1::TrackBar1Change(TObject*) { SetStepPeriod(); }

void TForm1::mainTimer(TObject*) { StepTransfer(); }

// The slider's position is the interval itself, in milliseconds: at 500 a step comes every half
// second, and higher positions run slower.
void TForm1::SetStepPeriod() { main->SetInterval(TrackBar1->Position()); }
