/*
 * Answers each question about the program with fixed text; ORVANE_VERSION and ORVANE_APP_ID must
 * expand to something a std::string can be made from, such as a string literal.
 */
#include "window/program_facts.h"

std::string ProgramVersion() { return ORVANE_VERSION; }

std::string DesktopEntryName() { return ORVANE_APP_ID; }

std::string ProgramLicence() { return "MIT"; }

std::string ProgramSummary() {
  return "Orvane simulates a damped two-dimensional wave field on a grid of 101 by 51 cells "
         "and draws it live: a monopole or dipole source beside an optional tube sends out "
         "waves, shown as coloured squares, with the pressure along the source row as a white "
         "line. Every value is kept in a 6-byte number format and computed in 80-bit extended "
         "precision, so that each run gives the same pictures to the bit.";
}
