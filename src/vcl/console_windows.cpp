// vcl/console.h on Windows, where a windowed program has no standard streams of its own: they are
// attached to the console of the program that started it, in UTF-8.
#include <windows.h>

#include "vcl/console.h"

namespace vcl {

namespace {
// Whether the stream has somewhere to go: a console, a file or a pipe.
bool Connected(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void UseParentConsole() {
  static bool done = false;
  if (done) return;
  done = true;
  const bool out = Connected(STD_OUTPUT_HANDLE);
  const bool err = Connected(STD_ERROR_HANDLE);
  if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  SetConsoleOutputCP(CP_UTF8);
  if (!out) (void)std::freopen("CONOUT$", "w", stdout);
  if (!err) (void)std::freopen("CONOUT$", "w", stderr);
}
}  // namespace

QByteArray TerminalBytes(const QString& text) { return text.toLocal8Bit(); }

QString TerminalText(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); }

void PrintText(std::FILE* stream, const QString& text) {
  UseParentConsole();
  const QByteArray bytes = text.toUtf8();
  std::fputs(bytes.constData(), stream);
  std::fflush(stream);
}

}  // namespace vcl
