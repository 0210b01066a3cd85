/*
 * Settles command-line requests first, returning their status before any window exists; otherwise
 * creates the window and runs the application.
 */
#include <iostream>

#include "core/fpu_mode.h"
#include "toolkit/application.h"
#include "ui/command_line.h"
#include "ui/form1.h"

int main(int argc, char** argv) {
  if (const auto status = AnswerCommandLine(argc, argv, std::cout, std::cerr)) return *status;
  // Set before the form, whose simulation computes in this mode.
  SetExtendedPrecisionMode();
  Application application(argc, argv);
  application.SetTitle("Orvw");
  application.SetDesktopEntry("io.github.orvane.Orvane");
  application.CreateForm<TForm1>(application);
  return application.Run();
}
