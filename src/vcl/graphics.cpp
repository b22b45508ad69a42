// Colours, pens and fonts: value holders that report real changes to their owner.
#include "vcl/graphics.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "configuration.h"
#include "font_files.h"

namespace vcl {

namespace {
// The top bit marks a system colour, whose low byte is then an index for SystemRole rather than a
// red value.
constexpr std::uint32_t kSystemColorFlag = 0x80000000u;

// An index without a case of its own falls back to the window background role.
QPalette::ColorRole SystemRole(std::uint32_t index) {
  switch (index) {
    case 0x05:
      return QPalette::Base;
    case 0x08:
      return QPalette::WindowText;
    case 0x0F:
      return QPalette::Button;
    case 0x10:
      return QPalette::Dark;
    case 0x14:
      return QPalette::Light;
    default:
      return QPalette::Window;
  }
}
}  // namespace

// A family counts as scalable when at least one of its styles scales smoothly; a family the
// database does not list gives false.
bool FontFamilyScalable(const QString& family) {
  // Building a form asks this of the same few families dozens of times, and each answer lists
  // every family: the answers are kept until the application's fonts change, or the application.
  static QHash<QString, bool> answers;
  static const QGuiApplication* answersFor = nullptr;
  static QMetaObject::Connection watch;
  // Qt invalidates the connection when the application it watches is destroyed, so a new
  // application is noticed even at the same address. With no application this branch runs on every
  // call.
  if (answersFor != qGuiApp || !watch) {
    answers.clear();
    answersFor = qGuiApp;
    if (qGuiApp != nullptr)
      watch =
          QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { answers.clear(); });
  }
  // Folded like the case-insensitive search below, so that spellings differing only in case share
  // one answer.
  const QString key = family.toCaseFolded();
  if (const auto known = answers.constFind(key); known != answers.cend()) return *known;

  bool scalable = false;
  if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
    const QStringList styles = QFontDatabase::styles(family);
    scalable = std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
      return QFontDatabase::isSmoothlyScalable(family, style);
    });
  }
  // Without an application no signal would clear a stale answer, so none is kept.
  if (qGuiApp != nullptr) answers.insert(key, scalable);
  return scalable;
}

// Counts the files Qt accepted, not the families in them; subfolders are not searched, and a
// missing folder gives 0.
int LoadFontFiles(const QString& folder) {
  const QDir dir(folder);
  int loaded = 0;
  for (const QString& file :
       dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
    if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0) ++loaded;
  }
  return loaded;
}

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255, while 0x8000000F gives the
// palette's Button colour.
QColor ColorToQColor(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  if ((value & kSystemColorFlag) != 0) {
    return QGuiApplication::palette().color(QPalette::Active, SystemRole(value & 0xFFu));
  }
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

QString IntToStr(long long value) { return QString::number(value); }

// onChange_ is not copied: a copy does not report to the original's owner.
TPen::TPen(const TPen& other) : color_(other.color_), width_(other.width_) {}

// Keeps its own onChange_ and calls it once, even when both colour and width differ.
TPen& TPen::operator=(const TPen& other) {
  if (color_ == other.color_ && width_ == other.width_) return *this;
  color_ = other.color_;
  width_ = other.width_;
  Changed();
  return *this;
}

void TPen::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  Changed();
}

void TPen::SetWidth(int width) {
  if (width_ == width) return;
  width_ = width;
  Changed();
}

void TPen::Changed() {
  if (onChange_) onChange_();
}

// One counter serves all fonts, so two fonts never draw the same number from it.
std::uint64_t TFont::NextShapeVersion() {
  static std::uint64_t counter = 0;
  return ++counter;
}

template <typename T>
void TFont::Set(T& field, const T& value) {
  if (field == value) return;
  field = value;
  Changed(true);
}

void TFont::SetName(const QString& name) { Set(name_, name); }
void TFont::SetHeight(int pixels) { Set(height_, pixels); }
void TFont::SetStyle(TFontStyle style) { Set(style_, style); }
void TFont::SetStretch(int percent) { Set(stretch_, percent); }
void TFont::SetTopLeading(int pixels) { Set(topLeading_, pixels); }

// Colour is not part of the QFont, so the shape version stays and the cached font remains valid.
void TFont::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  Changed(false);
}

TFont::TFont() : name_(QString::fromUtf8(configuration::kDefaultFace)) {}

TFont::TFont(const TFont& other)
    : name_(other.name_),
      height_(other.height_),
      style_(other.style_),
      color_(other.color_),
      stretch_(other.stretch_),
      topLeading_(other.topLeading_) {}

TFont& TFont::operator=(const TFont& other) {
  if (this != &other) Assign(other);
  return *this;
}

// The shape is compared before the fields are overwritten, and one notification covers the whole
// assignment. A font differing only in colour keeps its shape version.
void TFont::Assign(const TFont& other) {
  const bool sameShape = name_ == other.name_ && height_ == other.height_ &&
                         style_ == other.style_ && stretch_ == other.stretch_ &&
                         topLeading_ == other.topLeading_;
  if (sameShape && color_ == other.color_) return;
  name_ = other.name_;
  height_ = other.height_;
  style_ = other.style_;
  color_ = other.color_;
  stretch_ = other.stretch_;
  topLeading_ = other.topLeading_;
  Changed(!sameShape);
}

// Rebuilt only when the shape version has moved on. The reference is to the cached member, so a
// later call after a change alters what it shows.
const QFont& TFont::ToQFont() const {
  if (qfontVersion_ != shapeVersion_) {
    // Comes before the QFont is made, so that the preference is already in place when Qt looks the
    // family up.
    font_files::PreferConfiguredFile(name_, style_ == TFontStyle::Bold);
    qfont_ = QFont(name_);
    qfont_.setPixelSize(height_);
    qfont_.setBold(style_ == TFontStyle::Bold);
    qfont_.setStretch(stretch_);
    qfontVersion_ = shapeVersion_;
  }
  return qfont_;
}

// Before the application exists the faces are only stored, for PreferPreparedFiles to hand on;
// afterwards they are applied at once and `others` has no effect.
void PrepareFonts(std::span<const TFont> fonts, OtherFonts others) {
  std::vector<font_files::Face> faces;
  faces.reserve(fonts.size());
  for (const TFont& font : fonts) faces.push_back({font.Name(), font.Style() == TFontStyle::Bold});
  if (qGuiApp == nullptr)
    font_files::KeepForApplicationStart(faces, others == OtherFonts::Hidden);
  else
    font_files::PreferConfiguredFiles(faces);
}

namespace font_files {
namespace {
// What PrepareFonts was given before the application existed.
struct Kept {
  std::vector<Face> faces;
  bool hideOthers = false;
};
Kept& KeptForStart() {
  static Kept kept;
  return kept;
}
}  // namespace

// Calls add up: faces are appended, and one request to hide the others holds whatever later calls
// say.
void KeepForApplicationStart(std::span<const Face> faces, bool hideOthers) {
  Kept& kept = KeptForStart();
  kept.faces.insert(kept.faces.end(), faces.begin(), faces.end());
  kept.hideOthers = kept.hideOthers || hideOthers;
}

// Takes the stored faces and leaves the store empty, so a second call passes on only its own
// standard face. That face goes last in the list, and is also passed by pointer when other fonts
// are to be hidden; the pointer is to a local, valid only during the call.
void PreferPreparedFiles(const QString& standardFamily, bool standardBold, QtListing listing) {
  Kept kept = std::exchange(KeptForStart(), {});
  const Face standard{standardFamily, standardBold};
  kept.faces.push_back(standard);
  PreferConfiguredFiles(kept.faces, listing, kept.hideOthers ? &standard : nullptr);
}
}  // namespace font_files

// The version moves before the callback runs, so an owner that calls ToQFont from it gets the new
// font.
void TFont::Changed(bool shape) {
  if (shape) shapeVersion_ = NextShapeVersion();
  if (onChange_) onChange_();
}

}  // namespace vcl
