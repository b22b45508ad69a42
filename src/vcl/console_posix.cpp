// vcl/console.h on POSIX systems: a program started from a terminal has its standard streams, and
// the terminal reads the locale's encoding, which need not be UTF-8 (ru_RU.KOI8-R, say). Qt takes
// every POSIX locale for UTF-8, so the conversion is the C library's.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "vcl/console.h"

namespace vcl {

namespace {
// The encoding the environment's locale names for characters, or "" where that is UTF-8 or
// unknown. The process's own locale is left as it is.
std::string LocaleEncoding() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (!locale) return {};
  std::string encoding = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  // The C locale's ASCII says nothing of the terminal: it is given UTF-8, as Qt gives it.
  if (encoding == "UTF-8" || encoding == "ANSI_X3.4-1968") return {};
  return encoding;
}

const std::string& TerminalEncoding() {
  static const std::string encoding = LocaleEncoding();
  return encoding;
}

// `bytes` converted from one encoding to another; a character that cannot be converted is skipped
// and `replacement` put in its place. Empty where the conversion is not known.
std::optional<QByteArray> Convert(QByteArray bytes, const std::string& from, const std::string& to,
                                  const QByteArray& replacement) {
  const iconv_t converter = iconv_open(to.c_str(), from.c_str());
  if (reinterpret_cast<std::intptr_t>(converter) == -1) return std::nullopt;
  QByteArray out;
  char* in = bytes.data();
  std::size_t inLeft = static_cast<std::size_t>(bytes.size());
  char buffer[256];
  while (inLeft > 0) {
    char* next = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(converter, &in, &inLeft, &next, &outLeft);
    out.append(buffer, static_cast<qsizetype>(next - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out.append(replacement);
      // In UTF-8 the rest of the character goes with it.
      do {
        ++in;
        --inLeft;
      } while (from == "UTF-8" && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
  }
  iconv_close(converter);
  return out;
}
}  // namespace

QByteArray TerminalBytes(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  if (TerminalEncoding().empty()) return utf8;
  // A character even transliteration cannot give comes out as "?".
  const std::optional<QByteArray> converted =
      Convert(utf8, "UTF-8", TerminalEncoding() + "//TRANSLIT", "?");
  return converted ? *converted : utf8;
}

QString TerminalText(const QByteArray& bytes) {
  if (TerminalEncoding().empty()) return QString::fromUtf8(bytes);
  const std::optional<QByteArray> utf8 =
      Convert(bytes, TerminalEncoding(), "UTF-8", "\xEF\xBF\xBD");
  return utf8 ? QString::fromUtf8(*utf8) : QString::fromUtf8(bytes);
}

void PrintText(std::FILE* stream, const QString& text) {
  const QByteArray bytes = TerminalBytes(text);
  std::fputs(bytes.constData(), stream);
  std::fflush(stream);
}

}  // namespace vcl
