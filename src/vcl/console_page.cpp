// vcl/console.h in the browser: the standard streams go to the page's console, which reads UTF-8,
// as does the runtime's every locale. Without a conversion the C library's tables of other
// encodings stay out of the download.
#include "vcl/console.h"

namespace vcl {

QByteArray TerminalBytes(const QString& text) { return text.toUtf8(); }

QString TerminalText(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

void PrintText(std::FILE* stream, const QString& text) {
  std::fputs(TerminalBytes(text).constData(), stream);
  std::fflush(stream);
}

}  // namespace vcl
