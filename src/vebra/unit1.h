// The main window: the block diagram with its wires, labels, blocks, count displays, buttons,
// speed slider and step timer, and the event handlers that tie them to the transfer sequencer.
#pragma once

#include <optional>

#include "vcl/accessible.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/label.h"
#include "vcl/shape.h"
#include "vcl/stdctrls.h"
#include "vcl/timer.h"

using vcl::TButton;
using vcl::TColor;
using vcl::TComponent;
using vcl::TEdit;
using vcl::TLabel;
using vcl::TObject;
using vcl::TPanel;
using vcl::TShape;
using vcl::TTimer;
using vcl::TTrackBar;

class TNarrator;

namespace layout {
struct Tables;
}

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(TComponent* owner);

  // Wires (pen colour shows the signal) and the overline bars inside the PPI block.
  TShape *Shape2 = nullptr, *Shape4 = nullptr, *Shape5 = nullptr, *Shape8 = nullptr,
         *Shape10 = nullptr, *Shape11 = nullptr, *Shape13 = nullptr, *Shape14 = nullptr,
         *Shape15 = nullptr, *Shape17 = nullptr, *Shape19 = nullptr, *Shape34 = nullptr,
         *Shape41 = nullptr, *Shape1 = nullptr, *Shape3 = nullptr, *Shape9 = nullptr,
         *Shape12 = nullptr, *Shape16 = nullptr, *Shape18 = nullptr, *Shape6 = nullptr,
         *Shape7 = nullptr, *Shape22 = nullptr;
  // Arrowheads, junction and ellipsis dots, names of buses, signals and pins, block titles.
  TLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label12 = nullptr,
         *Label13 = nullptr, *Label11 = nullptr, *Label16 = nullptr, *Label19 = nullptr,
         *Label20 = nullptr, *Label23 = nullptr, *Label24 = nullptr, *Label26 = nullptr,
         *Label60 = nullptr, *Label64 = nullptr, *Label66 = nullptr, *Label70 = nullptr,
         *Label71 = nullptr, *Label72 = nullptr, *Label25 = nullptr, *Label9 = nullptr,
         *Label22 = nullptr, *Label73 = nullptr, *Label77 = nullptr, *Label8 = nullptr,
         *Label10 = nullptr, *Label28 = nullptr, *Label31 = nullptr, *Label32 = nullptr,
         *Label33 = nullptr, *Label34 = nullptr, *Label35 = nullptr, *Label36 = nullptr,
         *Label37 = nullptr, *Label43 = nullptr, *Label1 = nullptr, *Label3 = nullptr,
         *Label4 = nullptr, *Label15 = nullptr, *Label14 = nullptr, *Label17 = nullptr,
         *Label18 = nullptr, *Label21 = nullptr, *Label27 = nullptr, *Label38 = nullptr,
         *Label39 = nullptr, *Label40 = nullptr, *Label41 = nullptr, *Label57 = nullptr,
         *Label29 = nullptr, *Label30 = nullptr, *Label2 = nullptr, *Label42 = nullptr;
  // The CPU, PPI, object and decoder blocks.
  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr;
  // Units on the CPU side and on the object side.
  TEdit *Edit1 = nullptr, *Edit2 = nullptr;
  // Start and Stop.
  TButton *Button1 = nullptr, *Button2 = nullptr;
  // Step period in milliseconds, 100 to 1000.
  TTrackBar* TrackBar1 = nullptr;
  // The step timer; each tick performs one phase of the transfer.
  TTimer* main = nullptr;
  // What a listener is told of the lesson: the signals, the counts, the run, each change.
  TNarrator* Narrator = nullptr;

  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void TrackBar1Change(TObject* Sender);
  void mainTimer(TObject* Sender);
  // The key for going through a run one phase at a time (N): performs the next phase, starting a
  // run if none is in progress, and stops the step timer, so that the run waits for the next
  // press. Start goes back to the timed run; Stop keeps its meaning.
  void NextPhaseKey(TObject* Sender);

  // Sets the step timer's period to the slider's position, in milliseconds.
  void SetStepPeriod();

 protected:
  // Creates every control from the stored layout and binds the five event handlers.
  void ReadState() override;
  // Creates the controls of `tables` and sets their hints and accessible texts. Every name is
  // checked: a row that names no fitting control, a name taken twice, or a member made twice
  // stops the program with one line naming the table and row.
  void ReadLayout(const layout::Tables& tables);
};

// The main window; set before its controls are created.
extern TForm1* Form1;
// The listener's speech rate in words a minute, where the user gave it (--speech-rate); read
// when the window is created.
extern std::optional<int> ChosenSpeechRate;
