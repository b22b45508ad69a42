// The main window's stored layout: the window's own properties, the fonts, one row per control in
// creation order, and the hints and accessible texts, which name their controls. TForm1 reads
// the tables in that order (TForm1::ReadLayout).
#pragma once

#include <span>
#include <variant>
#include <vector>

#include "product.h"
#include "unit1.h"

namespace layout {

// The fonts of the layout. Parent: the control uses its parent's font.
enum class FontCode { Parent, F11, F11B, T21, H16, A32, A39, D80 };

// Sets `font` to the face, height, weight and character set that `code` names; Parent leaves
// it alone.
void ApplyFont(FontCode code, vcl::TFont& font);
// Every font ApplyFont may give, designed and substituted alike, found without asking the font
// database which of them applies: what can be settled before the database lists any font.
std::vector<vcl::TFont> PossibleFonts();

// A face that the fonts of the layout name, and the Debian package that provides it.
using FaceSource = product::FaceSource;
// Every face ApplyFont falls back on where the layout's own are missing, each once (the build's
// list, which the suite checks against the fonts).
std::span<const FaceSource> Faces();

// Which member of TForm1 a row creates; the alternative also says which kind of control it is.
using ControlSlot =
    std::variant<TShape * TForm1::*, TLabel * TForm1::*, TPanel * TForm1::*, TEdit * TForm1::*,
                 vcl::TButton * TForm1::*, TTrackBar * TForm1::*, TTimer * TForm1::*>;

// The "Other" column: only what a row lists differs from these.
struct Options {
  int penWidth = 1;
  bool transparent = false;
  bool enabled = true;
  int tabOrder = -1;
  int min = 0;
  int max = 10;
  int position = 0;
};

struct ControlRow {
  ControlSlot slot;
  const char* name;
  const char* parent;
  int left, top, width, height;
  const char* caption;  // nullptr: no text
  FontCode font;
  Options other;
};

struct WindowProperties {
  const char* caption;
  int clientWidth, clientHeight;
  int screenLeft, screenTop;
  vcl::TColor color;
  FontCode font;
};

// A help text shown when the pointer rests on a control.
struct HintRow {
  const char* control;
  const char* hint;
};

// What a screen reader announces for a control that takes input or shows a value.
struct AccessibleRow {
  const char* control;
  const char* name;
  const char* description;
};

// The tables a window is built from.
struct Tables {
  std::span<const ControlRow> controls;
  std::span<const HintRow> hints;
  std::span<const AccessibleRow> accessible;
};

extern const WindowProperties kWindow;
// The main window's stored layout.
Tables MainWindow();

}  // namespace layout
