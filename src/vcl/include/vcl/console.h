// The terminal a program was started from, for the few lines it prints before or instead of
// opening its window.
#pragma once

#include <QString>
#include <cstdio>

namespace vcl {

// Writes `text` to `stream` (stdout or stderr) in the encoding the terminal reads. On Windows,
// where a windowed program started from cmd.exe or PowerShell has no standard streams of its
// own, it first attaches them to that console and switches it to UTF-8; streams redirected to a
// file or pipe are kept, and get UTF-8 too. Elsewhere the text is written in the locale's
// encoding.
void PrintText(std::FILE* stream, const QString& text);

// `text` as bytes in the encoding a line written straight to the standard error should have: the
// locale's encoding on POSIX systems (what the character type category of the environment's
// locale names, UTF-8 where that names none, or a locale not installed), characters it lacks
// transliterated or replaced by "?"; the system's code page on Windows.
QByteArray TerminalBytes(const QString& text);
// The text of bytes that came from the terminal (the command line's arguments), read in the same
// encoding; bytes that are no character in it become U+FFFD.
QString TerminalText(const QByteArray& bytes);

// The name the program was started by, which begins every line it prints about itself
// ("name: ..."), the library's own lines included. Set once, first thing in main; until then it
// is "program".
void SetProgramName(const QString& name);
QString ProgramName();

}  // namespace vcl
