// Colours, pens and fonts of the window class library, and integer-to-text conversion.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace vcl {

// A colour as 0x00BBGGRR (red in the lowest byte). Values with the top bit set name a
// system colour, resolved through the application palette when drawn.
enum TColor : std::uint32_t {
  clBlack = 0x00000000,
  clGray = 0x00808080,
  clYellow = 0x0000FFFF,
  clWhite = 0x00FFFFFF,
  clWindow = 0x80000005,
  clWindowText = 0x80000008,
  clBtnFace = 0x8000000F,
  clBtnShadow = 0x80000010,
  clBtnHighlight = 0x80000014,
};

// The colour to draw with: fixed colours convert bit for bit, system colours come from the
// application's palette.
QColor ColorToQColor(TColor color);

// Decimal text of an integer: plain digits, a leading minus sign for negative values.
QString IntToStr(long long value);

// Whether an outline face of exactly this family name is installed, or loaded by LoadFontFiles,
// so that it draws at any size. A bitmap face, drawn only at the sizes it holds, does not count,
// nor does a face the system would only substitute for it.
bool FontFamilyScalable(const QString& family);

// Makes the font files (.ttf, .otf) in `folder` available to this program alone; a missing
// folder loads nothing. Returns how many files were loaded.
int LoadFontFiles(const QString& folder);

// Called by a pen or font when one of its properties really changed.
using TChangeEvent = std::function<void()>;

// The pen a shape strokes its outline with.
class TPen {
 public:
  TPen() = default;
  // A copy has the original's colour and width, but not its change handler: it is a pen of its
  // own, which changes no shape.
  TPen(const TPen& other);
  // Assign: the target keeps its own change handler and hears of one change.
  TPen& operator=(const TPen& other);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int Width() const { return width_; }
  void SetWidth(int width);
  void SetOnChange(TChangeEvent handler) { onChange_ = std::move(handler); }

 private:
  void Changed();
  TColor color_ = clBlack;
  int width_ = 1;
  TChangeEvent onChange_;
};

enum class TFontStyle { Regular, Bold };

// A font: face, character height in pixels, weight and colour. Stretch (percent
// of normal width) and TopLeading (blank pixels above the ascent, as in a taller character cell)
// let a substitute face match the metrics a layout was designed with.
class TFont {
 public:
  // The library's default face (the one it is configured with), 11 pixels high, regular, in the
  // window text colour.
  TFont();
  // A copy has the original's properties, but neither its change handler nor its shape version:
  // it is a font of its own.
  TFont(const TFont& other);
  // Assign: the target keeps its own change handler and hears of one change.
  TFont& operator=(const TFont& other);

  QString Name() const { return name_; }
  void SetName(const QString& name);
  int Height() const { return height_; }
  void SetHeight(int pixels);
  TFontStyle Style() const { return style_; }
  void SetStyle(TFontStyle style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  int Stretch() const { return stretch_; }
  void SetStretch(int percent);
  int TopLeading() const { return topLeading_; }
  void SetTopLeading(int pixels);

  // Copies every property but the change handler, then reports one change if anything differed.
  void Assign(const TFont& other);
  void SetOnChange(TChangeEvent handler) { onChange_ = std::move(handler); }

  // The Qt font with this face, pixel size, weight and stretch, drawn from the file the system's
  // font configuration prefers for that face where several generations of it are installed.
  const QFont& ToQFont() const;
  // Changes whenever a property that affects the glyphs' shapes or sizes changes (all but the
  // colour); no two fonts share a value, so it can key a cache of measurements.
  std::uint64_t ShapeVersion() const { return shapeVersion_; }

 private:
  template <typename T>
  void Set(T& field, const T& value);
  void Changed(bool shape);

  QString name_;
  int height_ = 11;
  TFontStyle style_ = TFontStyle::Regular;
  TColor color_ = clWindowText;
  int stretch_ = 100;
  int topLeading_ = 0;
  std::uint64_t shapeVersion_ = NextShapeVersion();
  mutable QFont qfont_;
  mutable std::uint64_t qfontVersion_ = 0;
  TChangeEvent onChange_;

  static std::uint64_t NextShapeVersion();
};

// What becomes of the system's other fonts when fonts are prepared before the application exists.
enum class OtherFonts {
  Listed,  // Qt lists every installed font, as it does by itself
  // Where the default font's face is installed, Qt lists only the files the prepared fonts are
  // drawn from: its start then neither lists nor matches among every installed font, which costs
  // more the more fonts a system has. Text asking for any other face is drawn in the nearest of
  // these. Where the default face is missing, every font stays listed.
  Hidden,
};

// Settles, for all these fonts at once, which file each one's face is drawn from where the
// system holds several files of one family and style (two generations of a face, say): the file
// the font configuration prefers, as a font's first use settles it for that font alone. Once,
// before anything is drawn with them, it spares Qt loading its fonts again for each of them.
// Called before the application object exists, it keeps the fonts until TApplication::Initialize
// creates it, which settles them at once with the default font, before Qt has listed any font:
// then Qt never sees the files not chosen, and need not read the chosen ones again; `others`
// applies then alone.
void PrepareFonts(std::span<const TFont> fonts, OtherFonts others = OtherFonts::Listed);

}  // namespace vcl
