// vcl/console.h on POSIX systems: a program started from a terminal has its standard streams, and
// the terminal reads the locale's encoding.
#include "vcl/console.h"

namespace vcl {

void PrintText(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fputs(bytes.constData(), stream);
  std::fflush(stream);
}

}  // namespace vcl
