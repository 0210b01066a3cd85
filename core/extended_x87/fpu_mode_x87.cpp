/*
 * Puts the x87 unit and the C library's rounding into the mode the native arithmetic needs, and
 * reads the control word back for comparison.
 */
#include "core/extended_x87/fpu_mode_x87.h"

#include <cfenv>

#include "core/fpu_mode.h"

#if !defined(__x86_64__) && !defined(__i386__)
#error "The native extended arithmetic needs the x87 floating-point unit"
#endif

// 0x037F: exception masks 0x3F set, precision control 11 (64 bits), rounding 00 (nearest).
void SetExtendedPrecisionMode() {
  const unsigned short word = ExtendedPrecisionControlWord;
  asm volatile("fldcw %0" : : "m"(word));
  // fldcw leaves the SSE rounding mode alone; this call covers it too.
  std::fesetround(FE_TONEAREST);
}

unsigned short CurrentX87ControlWord() {
  unsigned short word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}
