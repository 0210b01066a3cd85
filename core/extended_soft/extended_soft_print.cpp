// Software extended values in messages.

#include <iomanip>
#include <limits>
#include <ostream>
#include <sstream>

#include "core/extended_soft/extended_soft.h"

// Built in a stream of its own, so the precision, hex and fill settings never reach `out`, and a
// width set there pads the whole text.
std::ostream& operator<<(std::ostream& out, SoftExtended x) {
  std::ostringstream text;
  text << std::setprecision(std::numeric_limits<double>::max_digits10) << static_cast<double>(x)
       << " [" << std::hex << std::setfill('0') << std::setw(4) << x.Bits().signAndExponent << ' '
       << std::setw(16) << x.Bits().significand << ']';
  return out << text.str();
}
