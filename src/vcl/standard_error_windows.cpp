// The standard error on Windows, where no library below Qt writes to it by itself: nothing is set
// aside.
#include <io.h>

#include "standard_error.h"

namespace vcl::standard_error {

void Silence() {}

void Restore() {}

void Write(const QByteArray& bytes) {
  // unsigned: the count's type here, and no wider than any line written
  (void)!_write(2, bytes.constData(), static_cast<unsigned>(bytes.size()));
}

}  // namespace vcl::standard_error
