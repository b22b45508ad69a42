// page_presenter.h on the desktop: the platform's accessibility bridge (AT-SPI, UI Automation)
// presents the window's own elements.
#include "page_presenter.h"

void PresentInPage(TForm1&) {}
