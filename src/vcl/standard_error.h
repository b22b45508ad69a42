// The process's standard error while the application opens its display. Libraries below Qt may
// write to the standard error's file descriptor directly, and a failure must print one line only.
#pragma once

#ifndef VCL_INSIDE_LIBRARY
#error "a private header of the window class library: outside it, include its public headers"
#endif

#include <QByteArray>

namespace vcl::standard_error {

// Sends what is written to the process's standard error nowhere until Restore.
void Silence();
// Puts the standard error back where it was before Silence.
void Restore();
// Writes `bytes` at once to where the standard error went before Silence.
void Write(const QByteArray& bytes);

}  // namespace vcl::standard_error
