// Vebra: starts the application, creates the main window and runs the message loop.
#include "unit1.h"

int main(int argc, char** argv) {
  vcl::TApplication application;
  application.Initialize(argc, argv);
  application.SetDesktopEntry(QStringLiteral("org.vebra.Vebra"));
  application.CreateForm(Form1);
  return application.Run();
}
