// Standard streams of a windowed program, on the platforms that give it none.
#include "vcl/console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vcl {

namespace {
#ifdef _WIN32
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
#endif
}  // namespace

void PrintText(std::FILE* stream, const QString& text) {
#ifdef _WIN32
  UseParentConsole();
  const QByteArray bytes = text.toUtf8();
#else
  const QByteArray bytes = text.toLocal8Bit();
#endif
  std::fputs(bytes.constData(), stream);
  std::fflush(stream);
}

}  // namespace vcl
