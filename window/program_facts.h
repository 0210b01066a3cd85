#pragma once
// What the program says of itself: its version, its licence and what it is, for
// --version, --help and the About box.

#include <string>

std::string ProgramVersion();
std::string ProgramLicence();
// One paragraph on what the program is and does.
std::string ProgramSummary();
// The desktop entry that the desktop matches the program's windows to, without
// ".desktop" (the Wayland application id).
std::string DesktopEntryName();
