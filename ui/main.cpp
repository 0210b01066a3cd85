/*
 * Answers the command line first, where a status ends the program before any window exists, then
 * builds the window and runs its events.
 */
#include <iostream>
#include <string>

#include "core/fpu_mode.h"
#include "toolkit/application.h"
#include "ui/main_window.h"
#include "window/command_line.h"
#include "window/program_facts.h"
#include "window/window_description.h"

int main(int argc, char** argv) {
  if (const auto status = AnswerCommandLine(argc, argv, std::cout, std::cerr)) return *status;
  SetExtendedPrecisionMode();
  Application application(argc, argv);
  application.SetTitle(std::string(ApplicationTitle));
  application.SetDesktopEntry(DesktopEntryName());
  MainWindow& window = application.CreateWindow<MainWindow>(application);
  // Handed over before Run, since the window opens a waiting session in PumpEvents.
  if (const auto session = SessionArgument(argc, argv)) window.OpenSessionAtStart(*session);
  return application.Run();
}
