// The standard error set aside on POSIX systems, where libwayland and libxcb write to its file
// descriptor themselves while Qt connects.
#include <fcntl.h>
#include <unistd.h>

#include "standard_error.h"

namespace vcl::standard_error {

namespace {
// The standard error as it was before Silence; fd 2 itself while it is not silenced.
int g_saved = STDERR_FILENO;
}  // namespace

void Silence() {
  g_saved = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (g_saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  if (nowhere >= 0) close(nowhere);
  if (g_saved < 0) g_saved = STDERR_FILENO;
}

void Restore() {
  if (g_saved == STDERR_FILENO) return;
  dup2(g_saved, STDERR_FILENO);
  close(g_saved);
  g_saved = STDERR_FILENO;
}

void Write(const QByteArray& bytes) {
  (void)!write(g_saved, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace vcl::standard_error
