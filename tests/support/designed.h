// The main window and its signal groups as designed, written out for the tests so that a wrong
// row in the program's own tables shows as a difference: every control with its place, pen
// width, font and group, in creation order; the members of each signal group, in order; the
// fonts' heights and weights. Labels size themselves, so their designed widths and heights are
// the sizes they come to in the designed font.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace designed {

// Character height in pixels and weight; height 0 for a control that uses its parent's font.
struct Font {
  int height;
  bool bold;
};
inline constexpr Font kParent{0, false};
inline constexpr Font kF11{11, false};
inline constexpr Font kF11B{11, true};
inline constexpr Font kT21{21, false};
inline constexpr Font kH16{16, true};
inline constexpr Font kA32{32, true};
inline constexpr Font kA39{39, true};
inline constexpr Font kD80{80, true};

// The window: client size, screen position, and its font, which controls without one use.
inline constexpr QSize kClientSize(917, 626);
inline constexpr QPoint kScreenPosition(296, 139);
inline constexpr Font kWindowFont = kF11;

struct Control {
  int z;  // place among the siblings of its parent, 1 at the bottom
  const char* name;
  const char* kind;
  const char* parent;
  QRect bounds;  // in the parent's client area
  const char* caption;
  Font font;
  int penWidth;  // wires and bars; 0 for other kinds
  bool transparent;
  const char* group;  // the signal group that colours it, or nullptr
};

// Every control of the window except the step timer, in creation order.
inline const Control kControls[] = {
    {1, "Shape2", "TShape", "Form1", {152, 49, 225, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {2, "Label5", "TLabel", "Form1", {360, 32, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {3, "Label6", "TLabel", "Form1", {144, 32, 21, 37}, "<", kA32, 0, true, "sgCpuBus"},
    {4, "Label7", "TLabel", "Form1", {224, 24, 25, 24}, "DB", kT21, 0, false, nullptr},
    {5, "Shape4", "TShape", "Form1", {512, 49, 265, 3}, nullptr, kParent, 10, false, "sgReady"},
    {6, "Label12", "TLabel", "Form1", {512, 32, 21, 37}, "<", kA32, 0, true, "sgReady"},
    {7, "Label13", "TLabel", "Form1", {584, 24, 54, 24}, "Ready", kT21, 0, false, nullptr},
    {8, "Shape5", "TShape", "Form1", {144, 97, 233, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {9, "Label11", "TLabel", "Form1", {360, 80, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {10, "Shape8", "TShape", "Form1", {336, 129, 41, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {11, "Label16", "TLabel", "Form1", {360, 112, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {12, "Shape10", "TShape", "Form1", {144, 153, 233, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {13, "Label19", "TLabel", "Form1", {360, 136, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {14, "Shape11", "TShape", "Form1", {320, 185, 57, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {15, "Label20", "TLabel", "Form1", {360, 168, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {16, "Shape13", "TShape", "Form1", {176, 193, 65, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {17, "Label23", "TLabel", "Form1", {224, 176, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {18, "Shape14", "TShape", "Form1", {192, 281, 49, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {19, "Label24", "TLabel", "Form1", {224, 264, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {20, "Shape15", "TShape", "Form1", {192, 200, 4, 81}, nullptr, kParent, 3, false, "sgCpuBus"},
    {21, "Shape17", "TShape", "Form1", {296, 225, 81, 3}, nullptr, kParent, 10, false, "sgCpuBus"},
    {22, "Label26", "TLabel", "Form1", {360, 208, 21, 37}, ">", kA32, 0, true, "sgCpuBus"},
    {23, "Shape19", "TShape", "Form1", {512, 273, 265, 3}, nullptr, kParent, 10, false, "sgAckA"},
    {24, "Label60", "TLabel", "Form1", {328, 32, 19, 97}, ".", kD80, 0, true, "sgCpuBus"},
    {25, "Label64", "TLabel", "Form1", {184, 128, 19, 97}, ".", kD80, 0, true, "sgCpuBus"},
    {26, "Label66", "TLabel", "Form1", {312, 88, 19, 97}, ".", kD80, 0, true, "sgCpuBus"},
    {27, "Label70", "TLabel", "Form1", {224, 72, 25, 24}, "CB", kT21, 0, false, nullptr},
    {28, "Label71", "TLabel", "Form1", {224, 128, 25, 24}, "AB", kT21, 0, false, nullptr},
    {29, "Label72", "TLabel", "Form1", {200, 257, 23, 24}, "A7", kT21, 0, false, nullptr},
    {30, "Label25", "TLabel", "Form1", {200, 169, 23, 24}, "A2", kT21, 0, false, nullptr},
    {31, "Label9", "TLabel", "Form1", {208, 152, 19, 97}, ".", kD80, 0, true, nullptr},
    {32, "Label22", "TLabel", "Form1", {208, 168, 19, 97}, ".", kD80, 0, true, nullptr},
    {33, "Label73", "TLabel", "Form1", {208, 184, 19, 97}, ".", kD80, 0, true, nullptr},
    {34, "Shape34", "TShape", "Form1", {512, 177, 265, 3}, nullptr, kParent, 10, false, "sgAckB"},
    {35, "Shape41", "TShape", "Form1", {512, 82, 265, 5}, nullptr, kParent, 10, false, "sgKA"},
    {36, "Label77", "TLabel", "Form1", {512, 56, 24, 53}, "<", kA39, 0, true, "sgKA"},
    {37, "Shape1", "TShape", "Form1", {512, 114, 265, 5}, nullptr, kParent, 10, false, "sgKB"},
    {38, "Label8", "TLabel", "Form1", {752, 88, 24, 53}, ">", kA39, 0, true, "sgKB"},
    {39, "Shape3", "TShape", "Form1", {512, 241, 265, 3}, nullptr, kParent, 10, false, "sgStbA"},
    {40, "Shape9", "TShape", "Form1", {512, 209, 265, 3}, nullptr, kParent, 10, false, "sgStbB"},
    {41, "Label10", "TLabel", "Form1", {760, 192, 21, 37}, ">", kA32, 0, true, "sgStbB"},
    {42, "Label28", "TLabel", "Form1", {760, 256, 21, 37}, ">", kA32, 0, true, "sgAckA"},
    {43, "Label31", "TLabel", "Form1", {512, 160, 21, 37}, "<", kA32, 0, true, "sgAckB"},
    {44, "Label32", "TLabel", "Form1", {512, 224, 21, 37}, "<", kA32, 0, true, "sgStbA"},
    {45, "Shape12", "TShape", "Form1", {320, 154, 4, 31}, nullptr, kParent, 3, false, "sgCpuBus"},
    {46, "Shape16", "TShape", "Form1", {336, 106, 4, 25}, nullptr, kParent, 3, false, "sgCpuBus"},
    {47, "Shape18", "TShape", "Form1", {176, 155, 4, 38}, nullptr, kParent, 3, false, "sgCpuBus"},
    {48, "Label33", "TLabel", "Form1", {592, 152, 61, 24}, "ACK(b)", kT21, 0, false, nullptr},
    {49, "Label34", "TLabel", "Form1", {592, 248, 60, 24}, "ACK(a)", kT21, 0, false, nullptr},
    {50, "Label35", "TLabel", "Form1", {592, 216, 58, 24}, "STB(a)", kT21, 0, false, nullptr},
    {51, "Label36", "TLabel", "Form1", {592, 184, 59, 24}, "STB(b)", kT21, 0, false, nullptr},
    {52, "Label37", "TLabel", "Form1", {600, 56, 25, 24}, "KA", kT21, 0, false, nullptr},
    {53, "Label43", "TLabel", "Form1", {600, 88, 24, 24}, "KB", kT21, 0, false, nullptr},
    {54, "Panel1", "TPanel", "Form1", {64, 24, 81, 153}, nullptr, kParent, 0, false, nullptr},
    {1, "Label1", "TLabel", "Panel1", {24, 8, 37, 20}, "CPU", kH16, 0, false, nullptr},
    {2, "Edit1", "TEdit", "Panel1", {8, 80, 65, 21}, nullptr, kParent, 0, false, nullptr},
    {55, "Panel2", "TPanel", "Form1", {376, 24, 137, 281}, nullptr, kParent, 0, false, nullptr},
    {1, "Label3", "TLabel", "Panel2", {40, 8, 29, 20}, "PPI", kH16, 0, false, nullptr},
    {2, "Label4", "TLabel", "Panel2", {32, 24, 47, 20}, "I8255", kH16, 0, false, nullptr},
    {3, "Label15", "TLabel", "Panel2", {8, 64, 31, 24}, "WR", kT21, 0, false, nullptr},
    {4, "Shape6", "TShape", "Panel2", {8, 65, 33, 3}, nullptr, kParent, 10, false, nullptr},
    {5, "Label14", "TLabel", "Panel2", {8, 96, 26, 24}, "RD", kT21, 0, false, nullptr},
    {6, "Shape7", "TShape", "Panel2", {8, 97, 25, 3}, nullptr, kParent, 10, false, nullptr},
    {7, "Label17", "TLabel", "Panel2", {8, 16, 13, 24}, "D", kT21, 0, false, nullptr},
    {8, "Label18", "TLabel", "Panel2", {8, 120, 23, 24}, "A1", kT21, 0, false, nullptr},
    {9, "Label21", "TLabel", "Panel2", {8, 152, 23, 24}, "A0", kT21, 0, false, nullptr},
    {10, "Label27", "TLabel", "Panel2", {8, 192, 25, 24}, "CS", kT21, 0, false, nullptr},
    {11, "Label38", "TLabel", "Panel2", {88, 16, 47, 24}, "PC(7)", kT21, 0, false, nullptr},
    {12, "Label39", "TLabel", "Panel2", {82, 144, 47, 24}, "PC(1)", kT21, 0, false, nullptr},
    {13, "Label40", "TLabel", "Panel2", {82, 176, 47, 24}, "PC(5)", kT21, 0, false, nullptr},
    {14, "Label41", "TLabel", "Panel2", {90, 48, 25, 24}, "PA", kT21, 0, false, nullptr},
    {15, "Shape22", "TShape", "Panel2", {8, 193, 25, 3}, nullptr, kParent, 10, false, nullptr},
    {16, "Label57", "TLabel", "Panel2", {90, 80, 24, 24}, "PB", kT21, 0, false, nullptr},
    {17, "Label29", "TLabel", "Panel2", {82, 208, 47, 24}, "PC(4)", kT21, 0, false, nullptr},
    {18, "Label30", "TLabel", "Panel2", {82, 240, 47, 24}, "PC(0)", kT21, 0, false, nullptr},
    {56, "Panel3", "TPanel", "Form1", {776, 24, 113, 273}, nullptr, kParent, 0, false, nullptr},
    {1, "Label2", "TLabel", "Panel3", {40, 16, 35, 20}, "OBJ", kH16, 0, false, nullptr},
    {2,
     "Button1",
     "TButton",
     "Panel3",
     {16, 184, 81, 25},
     "Кн1 (start)",
     kParent,
     0,
     false,
     nullptr},
    {3,
     "Button2",
     "TButton",
     "Panel3",
     {16, 224, 81, 25},
     "Кн2 (stop)",
     kParent,
     0,
     false,
     nullptr},
    {4, "Edit2", "TEdit", "Panel3", {24, 56, 65, 21}, nullptr, kParent, 0, false, nullptr},
    {57, "Panel4", "TPanel", "Form1", {240, 176, 57, 121}, nullptr, kF11B, 0, false, nullptr},
    {1, "Label42", "TLabel", "Panel4", {8, 1, 41, 24}, "DC 1", kT21, 0, false, nullptr},
    {58,
     "TrackBar1",
     "TTrackBar",
     "Form1",
     {96, 584, 561, 45},
     nullptr,
     kParent,
     0,
     false,
     nullptr},
};

struct Group {
  const char* name;
  const char* code;  // as the tests write a group in a list of lit groups
  std::vector<const char*> wires;
  std::vector<const char*> labels;
};

// The eight signal groups in enumeration order, each member list in its order.
inline const Group kGroups[] = {
    {"sgReady", "R", {"Shape4"}, {"Label12"}},
    {"sgCpuBus",
     "C",
     {"Shape2", "Shape5", "Shape8", "Shape10", "Shape11", "Shape12", "Shape13", "Shape14",
      "Shape15", "Shape16", "Shape17", "Shape18"},
     {"Label5", "Label6", "Label11", "Label16", "Label19", "Label20", "Label23", "Label24",
      "Label26", "Label60", "Label64", "Label66"}},
    {"sgKB", "KB", {"Shape1"}, {"Label8"}},
    {"sgStbB", "SB", {"Shape9"}, {"Label10"}},
    {"sgAckB", "AB", {"Shape34"}, {"Label31"}},
    {"sgKA", "KA", {"Shape41"}, {"Label77"}},
    {"sgStbA", "SA", {"Shape3"}, {"Label32"}},
    {"sgAckA", "AA", {"Shape19"}, {"Label28"}},
};

// The designed control of this name, or nullptr.
inline const Control* Find(const char* name) {
  for (const Control& c : kControls) {
    if (QLatin1String(c.name) == QLatin1String(name)) return &c;
  }
  return nullptr;
}

// The font the control draws with: its own, or else its parent's, or else the window's.
inline Font EffectiveFont(const Control& c) {
  for (const Control* p = &c; p; p = Find(p->parent)) {
    if (p->font.height != 0) return p->font;
  }
  return kWindowFont;
}

// Where the control lies on the window's client area.
inline QRect WindowRect(const Control& c) {
  QRect r = c.bounds;
  for (const Control* p = Find(c.parent); p; p = Find(p->parent)) r.translate(p->bounds.topLeft());
  return r;
}

}  // namespace designed
