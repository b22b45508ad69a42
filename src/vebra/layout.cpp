// The stored layout of the main window, as designed at 96 pixels per inch. Qt scales the whole
// window by the screen's device pixel ratio, so these measures are never scaled here.
#include "layout.h"

#include <QtGlobal>
#include <iterator>

#include "product.h"

namespace layout {

namespace {
// What stands in for a designed face where that face is missing.
struct Substitute {
  const char* face;
  int stretch;     // percent; narrows the substitute face to the designed caption widths
  int topLeading;  // blank rows above the glyphs, as in the designed character cell
};

struct FontSpec {
  const char* face;  // the face the layout was designed with
  int height;
  vcl::TFontStyle style;
  Substitute substitute;
};

// The layout was drawn with "MS Sans Serif" and "Monotype Corsiva": where they are installed as
// outline faces they are used as they are. Windows' own "MS Sans Serif" is a bitmap face that holds
// only a few small sizes, too small for the captions and arrowheads: there, as on Linux and under
// Wine, Liberation Sans at 88 % width gives the designed caption widths within 2 pixels (112 % for
// the bold titles). Liberation Serif Bold draws the large round dot; its top leading puts the
// 14-pixel disc on each junction 2 pixels below the bus's centre line, so that it also reaches the
// vertical branch below (the one to RD starts 7 pixels below the control bus). Qt picks faces by
// name, not by character set, so the Big5 set of the A39 arrowheads selects nothing; in the
// substitute their taller character cell is restored by the top leading, so that they sit on
// their wires.
const FontSpec kFonts[] = {
    /* F11 */ {"MS Sans Serif", 11, vcl::TFontStyle::Regular, {"Liberation Sans", 100, 0}},
    /* F11B */ {"MS Sans Serif", 11, vcl::TFontStyle::Bold, {"Liberation Sans", 100, 0}},
    /* T21 */ {"MS Sans Serif", 21, vcl::TFontStyle::Regular, {"Liberation Sans", 88, 0}},
    /* H16 */ {"MS Sans Serif", 16, vcl::TFontStyle::Bold, {"Liberation Sans", 112, 0}},
    /* A32 */ {"MS Sans Serif", 32, vcl::TFontStyle::Bold, {"Liberation Sans", 100, 0}},
    /* A39 */ {"MS Sans Serif", 39, vcl::TFontStyle::Bold, {"Liberation Sans", 100, 6}},
    /* D80 */ {"Monotype Corsiva", 80, vcl::TFontStyle::Bold, {"Liberation Serif", 100, 2}},
};
}  // namespace

std::span<const FaceSource> Faces() { return product::kFaceSources; }

namespace {
vcl::TFont FontOf(const FontSpec& spec, bool designed) {
  vcl::TFont font;
  if (designed) {
    font.SetName(spec.face);
  } else {
    font.SetName(spec.substitute.face);
    font.SetStretch(spec.substitute.stretch);
    font.SetTopLeading(spec.substitute.topLeading);
  }
  font.SetHeight(spec.height);
  font.SetStyle(spec.style);
  font.SetColor(vcl::clWindowText);
  return font;
}
}  // namespace

void ApplyFont(FontCode code, vcl::TFont& font) {
  if (code == FontCode::Parent) return;
  const FontSpec& spec = kFonts[static_cast<int>(code) - 1];
  // One change, so a self-sizing label measures itself once.
  font.Assign(FontOf(spec, vcl::FontFamilyScalable(spec.face)));
}

std::vector<vcl::TFont> PossibleFonts() {
  std::vector<vcl::TFont> fonts;
  for (const FontSpec& spec : kFonts) {
    fonts.push_back(FontOf(spec, true));
    fonts.push_back(FontOf(spec, false));
  }
  return fonts;
}

const WindowProperties kWindow = {"Vebra", 917, 626, 296, 139, vcl::clGray, FontCode::F11};

namespace {
// Per parent in creation order; within a parent a later row lies over an earlier one.
// clang-format off
const ControlRow kControls[] = {
    {&TForm1::Shape2, "Shape2", "Form1", 152, 49, 225, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label5, "Label5", "Form1", 360, 32, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Label6, "Label6", "Form1", 144, 32, 21, 37, "<", FontCode::A32, {.transparent = true}},
    {&TForm1::Label7, "Label7", "Form1", 224, 24, 25, 24, "DB", FontCode::T21, {}},
    {&TForm1::Shape4, "Shape4", "Form1", 512, 49, 265, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label12, "Label12", "Form1", 512, 32, 21, 37, "<", FontCode::A32, {.transparent = true}},
    {&TForm1::Label13, "Label13", "Form1", 584, 24, 54, 24, "Ready", FontCode::T21, {}},
    {&TForm1::Shape5, "Shape5", "Form1", 144, 97, 233, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label11, "Label11", "Form1", 360, 80, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape8, "Shape8", "Form1", 336, 129, 41, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label16, "Label16", "Form1", 360, 112, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape10, "Shape10", "Form1", 144, 153, 233, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label19, "Label19", "Form1", 360, 136, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape11, "Shape11", "Form1", 320, 185, 57, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label20, "Label20", "Form1", 360, 168, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape13, "Shape13", "Form1", 176, 193, 65, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label23, "Label23", "Form1", 224, 176, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape14, "Shape14", "Form1", 192, 281, 49, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label24, "Label24", "Form1", 224, 264, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape15, "Shape15", "Form1", 192, 200, 4, 81, nullptr, FontCode::Parent, {.penWidth = 3}},
    {&TForm1::Shape17, "Shape17", "Form1", 296, 225, 81, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label26, "Label26", "Form1", 360, 208, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape19, "Shape19", "Form1", 512, 273, 265, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label60, "Label60", "Form1", 328, 32, 19, 97, ".", FontCode::D80, {.transparent = true}},
    {&TForm1::Label64, "Label64", "Form1", 184, 128, 19, 97, ".", FontCode::D80, {.transparent = true}},
    {&TForm1::Label66, "Label66", "Form1", 312, 88, 19, 97, ".", FontCode::D80, {.transparent = true}},
    {&TForm1::Label70, "Label70", "Form1", 224, 72, 25, 24, "CB", FontCode::T21, {}},
    {&TForm1::Label71, "Label71", "Form1", 224, 128, 25, 24, "AB", FontCode::T21, {}},
    {&TForm1::Label72, "Label72", "Form1", 200, 257, 23, 24, "A7", FontCode::T21, {}},
    {&TForm1::Label25, "Label25", "Form1", 200, 169, 23, 24, "A2", FontCode::T21, {}},
    {&TForm1::Label9, "Label9", "Form1", 208, 152, 19, 97, ".", FontCode::D80, {.transparent = true}},
    {&TForm1::Label22, "Label22", "Form1", 208, 168, 19, 97, ".", FontCode::D80, {.transparent = true}},
    {&TForm1::Label73, "Label73", "Form1", 208, 184, 19, 97, ".", FontCode::D80, {.transparent = true}},
    {&TForm1::Shape34, "Shape34", "Form1", 512, 177, 265, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Shape41, "Shape41", "Form1", 512, 82, 265, 5, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label77, "Label77", "Form1", 512, 56, 24, 53, "<", FontCode::A39, {.transparent = true}},
    {&TForm1::Shape1, "Shape1", "Form1", 512, 114, 265, 5, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label8, "Label8", "Form1", 752, 88, 24, 53, ">", FontCode::A39, {.transparent = true}},
    {&TForm1::Shape3, "Shape3", "Form1", 512, 241, 265, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Shape9, "Shape9", "Form1", 512, 209, 265, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label10, "Label10", "Form1", 760, 192, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Label28, "Label28", "Form1", 760, 256, 21, 37, ">", FontCode::A32, {.transparent = true}},
    {&TForm1::Label31, "Label31", "Form1", 512, 160, 21, 37, "<", FontCode::A32, {.transparent = true}},
    {&TForm1::Label32, "Label32", "Form1", 512, 224, 21, 37, "<", FontCode::A32, {.transparent = true}},
    {&TForm1::Shape12, "Shape12", "Form1", 320, 154, 4, 31, nullptr, FontCode::Parent, {.penWidth = 3}},
    {&TForm1::Shape16, "Shape16", "Form1", 336, 106, 4, 25, nullptr, FontCode::Parent, {.penWidth = 3}},
    {&TForm1::Shape18, "Shape18", "Form1", 176, 155, 4, 38, nullptr, FontCode::Parent, {.penWidth = 3}},
    {&TForm1::Label33, "Label33", "Form1", 592, 152, 61, 24, "ACK(b)", FontCode::T21, {}},
    {&TForm1::Label34, "Label34", "Form1", 592, 248, 60, 24, "ACK(a)", FontCode::T21, {}},
    {&TForm1::Label35, "Label35", "Form1", 592, 216, 58, 24, "STB(a)", FontCode::T21, {}},
    {&TForm1::Label36, "Label36", "Form1", 592, 184, 59, 24, "STB(b)", FontCode::T21, {}},
    {&TForm1::Label37, "Label37", "Form1", 600, 56, 25, 24, "KA", FontCode::T21, {}},
    {&TForm1::Label43, "Label43", "Form1", 600, 88, 24, 24, "KB", FontCode::T21, {}},
    {&TForm1::Panel1, "Panel1", "Form1", 64, 24, 81, 153, nullptr, FontCode::Parent, {.tabOrder = 0}},
    {&TForm1::Label1, "Label1", "Panel1", 24, 8, 37, 20, "CPU", FontCode::H16, {}},
    {&TForm1::Edit1, "Edit1", "Panel1", 8, 80, 65, 21, nullptr, FontCode::Parent, {.enabled = false, .tabOrder = 0}},
    {&TForm1::Panel2, "Panel2", "Form1", 376, 24, 137, 281, nullptr, FontCode::Parent, {.tabOrder = 1}},
    {&TForm1::Label3, "Label3", "Panel2", 40, 8, 29, 20, "PPI", FontCode::H16, {}},
    {&TForm1::Label4, "Label4", "Panel2", 32, 24, 47, 20, "I8255", FontCode::H16, {}},
    {&TForm1::Label15, "Label15", "Panel2", 8, 64, 31, 24, "WR", FontCode::T21, {}},
    {&TForm1::Shape6, "Shape6", "Panel2", 8, 65, 33, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label14, "Label14", "Panel2", 8, 96, 26, 24, "RD", FontCode::T21, {}},
    {&TForm1::Shape7, "Shape7", "Panel2", 8, 97, 25, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label17, "Label17", "Panel2", 8, 16, 13, 24, "D", FontCode::T21, {}},
    {&TForm1::Label18, "Label18", "Panel2", 8, 120, 23, 24, "A1", FontCode::T21, {}},
    {&TForm1::Label21, "Label21", "Panel2", 8, 152, 23, 24, "A0", FontCode::T21, {}},
    {&TForm1::Label27, "Label27", "Panel2", 8, 192, 25, 24, "CS", FontCode::T21, {}},
    {&TForm1::Label38, "Label38", "Panel2", 88, 16, 47, 24, "PC(7)", FontCode::T21, {}},
    {&TForm1::Label39, "Label39", "Panel2", 82, 144, 47, 24, "PC(1)", FontCode::T21, {}},
    {&TForm1::Label40, "Label40", "Panel2", 82, 176, 47, 24, "PC(5)", FontCode::T21, {}},
    {&TForm1::Label41, "Label41", "Panel2", 90, 48, 25, 24, "PA", FontCode::T21, {}},
    {&TForm1::Shape22, "Shape22", "Panel2", 8, 193, 25, 3, nullptr, FontCode::Parent, {.penWidth = 10}},
    {&TForm1::Label57, "Label57", "Panel2", 90, 80, 24, 24, "PB", FontCode::T21, {}},
    {&TForm1::Label29, "Label29", "Panel2", 82, 208, 47, 24, "PC(4)", FontCode::T21, {}},
    {&TForm1::Label30, "Label30", "Panel2", 82, 240, 47, 24, "PC(0)", FontCode::T21, {}},
    {&TForm1::Panel3, "Panel3", "Form1", 776, 24, 113, 273, nullptr, FontCode::Parent, {.tabOrder = 2}},
    {&TForm1::Label2, "Label2", "Panel3", 40, 16, 35, 20, "OBJ", FontCode::H16, {}},
    {&TForm1::Button1, "Button1", "Panel3", 16, 184, 81, 25, "Кн1 (start)", FontCode::Parent, {.tabOrder = 0}},
    {&TForm1::Button2, "Button2", "Panel3", 16, 224, 81, 25, "Кн2 (stop)", FontCode::Parent, {.tabOrder = 1}},
    {&TForm1::Edit2, "Edit2", "Panel3", 24, 56, 65, 21, nullptr, FontCode::Parent, {.enabled = false, .tabOrder = 2}},
    {&TForm1::Panel4, "Panel4", "Form1", 240, 176, 57, 121, nullptr, FontCode::F11B, {.tabOrder = 3}},
    {&TForm1::Label42, "Label42", "Panel4", 8, 1, 41, 24, "DC 1", FontCode::T21, {}},
    {&TForm1::TrackBar1, "TrackBar1", "Form1", 96, 584, 561, 45, nullptr, FontCode::Parent, {.tabOrder = 4, .min = 100, .max = 1000, .position = 1000}},
    {&TForm1::main, "main", "Form1", 0, 0, 0, 0, nullptr, FontCode::Parent, {.enabled = false}},
};
// clang-format on

// Each signal's wires, arrowheads, junction dots and name say what the signal does. All texts
// here are in English and translated when the window is built (context "Layout").
constexpr const char* kReady = QT_TRANSLATE_NOOP(
    "Layout", "Ready: the object tells the PPI on PC(7) that it is ready to exchange data.");
constexpr const char* kDataBus = QT_TRANSLATE_NOOP(
    "Layout", "DB, the data bus: carries each unit between the CPU and the PPI's data pins D.");
constexpr const char* kControlBus = QT_TRANSLATE_NOOP(
    "Layout", "CB, the control bus: the CPU's write (WR) and read (RD) strobes to the PPI.");
constexpr const char* kAddressBus = QT_TRANSLATE_NOOP(
    "Layout",
    "AB, the address bus: A0 and A1 choose the PPI's port, A2 to A7 go to the decoder DC 1.");
constexpr const char* kChipSelect = QT_TRANSLATE_NOOP(
    "Layout",
    "CS: the decoder DC 1 selects the PPI when the CPU puts the PPI's address on the bus.");
constexpr const char* kCpu =
    QT_TRANSLATE_NOOP("Layout", "CPU: the processor; its display shows how many units it holds.");
constexpr const char* kPpi = QT_TRANSLATE_NOOP(
    "Layout",
    "PPI: the Intel 8255 programmable peripheral interface between the CPU and the object.");
constexpr const char* kObject = QT_TRANSLATE_NOOP(
    "Layout", "OBJ: the external object; its display shows how many units it holds.");
constexpr const char* kDecoder =
    QT_TRANSLATE_NOOP("Layout", "DC 1: the address decoder that selects the PPI through CS.");
constexpr const char* kKB =
    QT_TRANSLATE_NOOP("Layout", "KB: port B carries the unit from the PPI to the object.");
constexpr const char* kStbB = QT_TRANSLATE_NOOP(
    "Layout",
    "STB(b): the PPI strobes the object from PC(5): the unit on port B is ready to take.");
constexpr const char* kAckB = QT_TRANSLATE_NOOP(
    "Layout", "ACK(b): the object acknowledges on PC(1) that it has taken the unit from port B.");
constexpr const char* kKA =
    QT_TRANSLATE_NOOP("Layout", "KA: port A carries the unit from the object to the PPI.");
constexpr const char* kStbA = QT_TRANSLATE_NOOP(
    "Layout", "STB(a): the object strobes PC(4): the unit it put on port A is ready for the PPI.");
constexpr const char* kAckA = QT_TRANSLATE_NOOP(
    "Layout", "ACK(a): the PPI acknowledges from PC(0) that it has taken the unit from port A.");

// The ellipsis dots between A2 and A7 stand for the address lines in between; a block's hint
// shows wherever nothing of its own with a hint lies.
const HintRow kHints[] = {
    {"Shape4", kReady},       {"Label12", kReady},      {"Label13", kReady},
    {"Shape2", kDataBus},     {"Label5", kDataBus},     {"Label6", kDataBus},
    {"Label7", kDataBus},     {"Shape5", kControlBus},  {"Label11", kControlBus},
    {"Shape8", kControlBus},  {"Label16", kControlBus}, {"Shape16", kControlBus},
    {"Label60", kControlBus}, {"Label70", kControlBus}, {"Shape10", kAddressBus},
    {"Label19", kAddressBus}, {"Shape11", kAddressBus}, {"Label20", kAddressBus},
    {"Shape12", kAddressBus}, {"Label66", kAddressBus}, {"Shape13", kAddressBus},
    {"Label23", kAddressBus}, {"Shape14", kAddressBus}, {"Label24", kAddressBus},
    {"Shape15", kAddressBus}, {"Label64", kAddressBus}, {"Shape18", kAddressBus},
    {"Label71", kAddressBus}, {"Label25", kAddressBus}, {"Label72", kAddressBus},
    {"Shape17", kChipSelect}, {"Label26", kChipSelect}, {"Shape1", kKB},
    {"Label8", kKB},          {"Label43", kKB},         {"Shape9", kStbB},
    {"Label10", kStbB},       {"Label36", kStbB},       {"Shape34", kAckB},
    {"Label31", kAckB},       {"Label33", kAckB},       {"Shape41", kKA},
    {"Label77", kKA},         {"Label37", kKA},         {"Shape3", kStbA},
    {"Label32", kStbA},       {"Label35", kStbA},       {"Shape19", kAckA},
    {"Label28", kAckA},       {"Label34", kAckA},       {"Label9", kAddressBus},
    {"Label22", kAddressBus}, {"Label73", kAddressBus}, {"Panel1", kCpu},
    {"Panel2", kPpi},         {"Panel3", kObject},      {"Panel4", kDecoder},
};

const AccessibleRow kAccessible[] = {
    {"Button1", QT_TRANSLATE_NOOP("Layout", "Start"),
     QT_TRANSLATE_NOOP("Layout",
                       "Starts moving units between the CPU and the object, step by step. "
                       "N performs one phase at a time, and Start goes on from there.")},
    {"Button2", QT_TRANSLATE_NOOP("Layout", "Stop"),
     QT_TRANSLATE_NOOP("Layout", "Stops the exchange once the unit on its way has arrived.")},
    {"TrackBar1", QT_TRANSLATE_NOOP("Layout", "milliseconds per step"),
     QT_TRANSLATE_NOOP(
         "Layout",
         "The pace of the animation, from 100 milliseconds per step, the fastest, to 1000.")},
    {"Edit1", QT_TRANSLATE_NOOP("Layout", "CPU units"),
     QT_TRANSLATE_NOOP("Layout", "How many of the ten units the CPU side holds.")},
    {"Edit2", QT_TRANSLATE_NOOP("Layout", "object units"),
     QT_TRANSLATE_NOOP("Layout", "How many of the ten units the object holds.")},
    {"Panel1", QT_TRANSLATE_NOOP("Layout", "CPU"),
     QT_TRANSLATE_NOOP("Layout",
                       "The processor: it sends units out through the PPI and takes them back.")},
    {"Panel2", QT_TRANSLATE_NOOP("Layout", "PPI 8255"),
     QT_TRANSLATE_NOOP("Layout",
                       "The programmable peripheral interface between the CPU and the object.")},
    {"Panel3", QT_TRANSLATE_NOOP("Layout", "Object"),
     QT_TRANSLATE_NOOP("Layout", "The external object, with the Start and Stop buttons.")},
    {"Panel4", QT_TRANSLATE_NOOP("Layout", "Decoder DC 1"),
     QT_TRANSLATE_NOOP("Layout", "Selects the PPI from the address bus.")},
};
}  // namespace

Tables MainWindow() { return {kControls, kHints, kAccessible}; }

}  // namespace layout
