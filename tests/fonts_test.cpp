// Which faces the window is drawn in: the layout's own ("MS Sans Serif", "Monotype Corsiva") where
// they are installed as outline faces, else the substitutes with their stretch and leading; and the
// program's loading of the faces shipped beside it. Windows' bitmap "MS Sans Serif" is stood in for
// by Wine's (fonts-wine), the outline faces by copies of Liberation renamed to the designed names,
// each loaded from a folder as the Windows build loads its own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstddef>

#include "layout.h"
#include "vcl/graphics.h"

namespace {

using layout::FontCode;

// The font file at `from` with its family name (name IDs 1 and 16) changed to `family`, which
// must be no longer than the old one: the strings are overwritten in place and their lengths cut.
QByteArray Renamed(const QString& from, const QString& family) {
  QFile file(from);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray data = file.readAll();
  const auto u16 = [&](qsizetype at) {
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(data.constData() + at));
  };
  const auto u32 = [&](qsizetype at) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(data.constData() + at));
  };
  const quint16 tables = u16(4);
  for (quint16 t = 0; t < tables; ++t) {
    const qsizetype entry = 12 + 16 * t;
    if (data.mid(entry, 4) != "name") continue;
    const qsizetype name = u32(entry + 8);
    const qsizetype strings = name + u16(name + 4);
    for (quint16 r = 0; r < u16(name + 2); ++r) {
      const qsizetype record = name + 6 + 12 * r;
      const quint16 platform = u16(record), id = u16(record + 6);
      if (id != 1 && id != 16) continue;
      QByteArray text;
      for (QChar c : family) {
        if (platform == 1) {
          text.append(static_cast<char>(c.unicode()));
        } else {
          text.append(static_cast<char>(c.unicode() >> 8));
          text.append(static_cast<char>(c.unicode() & 0xFF));
        }
      }
      if (text.size() > u16(record + 8)) return {};
      data.replace(strings + u16(record + 10), text.size(), text);
      qToBigEndian<quint16>(static_cast<quint16>(text.size()),
                            reinterpret_cast<uchar*>(data.data() + record + 8));
    }
  }
  return data;
}

struct Expected {
  FontCode code;
  const char* face;
  int height;
  vcl::TFontStyle style;
  int stretch;
  int topLeading;
};

template <std::size_t N>
void ExpectFonts(const Expected (&table)[N]) {
  for (const Expected& e : table) {
    SCOPED_TRACE(static_cast<int>(e.code));
    vcl::TFont font;
    layout::ApplyFont(e.code, font);
    EXPECT_EQ(font.Name(), QString::fromUtf8(e.face));
    EXPECT_EQ(font.Height(), e.height);
    EXPECT_EQ(font.Style(), e.style);
    EXPECT_EQ(font.Stretch(), e.stretch);
    EXPECT_EQ(font.TopLeading(), e.topLeading);
  }
}

constexpr auto Regular = vcl::TFontStyle::Regular;
constexpr auto Bold = vcl::TFontStyle::Bold;

}  // namespace

// Each case loads faces into the process for good: ctest runs each in a process of its own.
#define SKIP_UNLESS_NO_DESIGNED_FACES()                                       \
  if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")) ||  \
      QFontDatabase::families().contains(QStringLiteral("Monotype Corsiva"))) \
  GTEST_SKIP() << "needs a process without the designed faces (run it alone, as ctest does)"

TEST(Fonts, SubstitutesWhereTheDesignedFacesAreMissingAndTheDesignedFacesWhereInstalled) {
  SKIP_UNLESS_NO_DESIGNED_FACES();
  const Expected substitutes[] = {
      {FontCode::F11, "Liberation Sans", 11, Regular, 100, 0},
      {FontCode::F11B, "Liberation Sans", 11, Bold, 100, 0},
      {FontCode::T21, "Liberation Sans", 21, Regular, 88, 0},
      {FontCode::H16, "Liberation Sans", 16, Bold, 112, 0},
      {FontCode::A32, "Liberation Sans", 32, Bold, 100, 0},
      {FontCode::A39, "Liberation Sans", 39, Bold, 100, 6},
      {FontCode::D80, "Liberation Serif", 80, Bold, 100, 2},
  };
  ExpectFonts(substitutes);

  // The designed faces appear in a folder of font files, as the Windows build ships its own.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/");
  const struct {
    const char* source;
    const char* family;
    const char* file;
  } faces[] = {{"LiberationSans-Regular.ttf", "MS Sans Serif", "sans.ttf"},
               {"LiberationSans-Bold.ttf", "MS Sans Serif", "sans-bold.TTF"},
               {"LiberationSerif-Bold.ttf", "Monotype Corsiva", "corsiva.otf"}};
  for (const auto& face : faces) {
    const QByteArray data = Renamed(liberation + face.source, QString::fromUtf8(face.family));
    ASSERT_FALSE(data.isEmpty()) << face.source;
    QFile out(folder.filePath(QString::fromUtf8(face.file)));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
  }
  QFile(folder.filePath(QStringLiteral("README.txt"))).open(QIODevice::WriteOnly);

  EXPECT_EQ(vcl::LoadFontFiles(folder.filePath(QStringLiteral("missing"))), 0);
  EXPECT_EQ(vcl::LoadFontFiles(folder.path()), 3)
      << "the .ttf and .otf files in any case, no other";
  EXPECT_TRUE(vcl::FontFamilyScalable(QStringLiteral("MS Sans Serif")));
  EXPECT_TRUE(vcl::FontFamilyScalable(QStringLiteral("Monotype Corsiva")));
  ExpectFonts({
      {FontCode::F11, "MS Sans Serif", 11, Regular, 100, 0},
      {FontCode::F11B, "MS Sans Serif", 11, Bold, 100, 0},
      {FontCode::T21, "MS Sans Serif", 21, Regular, 100, 0},
      {FontCode::H16, "MS Sans Serif", 16, Bold, 100, 0},
      {FontCode::A32, "MS Sans Serif", 32, Bold, 100, 0},
      {FontCode::A39, "MS Sans Serif", 39, Bold, 100, 0},
      {FontCode::D80, "Monotype Corsiva", 80, Bold, 100, 0},
  });
}

TEST(Fonts, SubstitutesWhereTheDesignedFaceIsABitmapFace) {
  SKIP_UNLESS_NO_DESIGNED_FACES();
  // A bitmap "MS Sans Serif", as every Windows has (here Wine's, from fonts-wine), holds only small
  // sizes.
  QTemporaryDir bitmaps;
  ASSERT_TRUE(bitmaps.isValid());
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"),
                          bitmaps.filePath(QStringLiteral("ms_sans_serif.ttf"))))
      << "needs fonts-wine";
  EXPECT_EQ(vcl::LoadFontFiles(bitmaps.path()), 1);
  ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")));
  EXPECT_FALSE(vcl::FontFamilyScalable(QStringLiteral("MS Sans Serif")));
  ExpectFonts({
      {FontCode::F11, "Liberation Sans", 11, Regular, 100, 0},
      {FontCode::T21, "Liberation Sans", 21, Regular, 88, 0},
      {FontCode::A32, "Liberation Sans", 32, Bold, 100, 0},
  });
}
