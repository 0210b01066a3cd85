#pragma once
// The program-wide scalars of the simulation with their start values. Integers are
// 16-bit signed, as the counters wrap in 16-bit two's complement.

#include <cstdint>

#include "core/real6.h"

struct RunState {
  Real6 PiConst{{0x82, 0x47, 0x9E, 0xDA, 0x0F, 0x49}};         // 3.14159265
  Real6 DeltaT{{0x7D, 0x1F, 0x85, 0xEB, 0x51, 0x38}};          // 0.09
  Real6 LaplaceDivisor{{0x79, 0x71, 0x3D, 0x0A, 0xD7, 0x23}};  // 0.005
  std::int16_t SourceColumn = 13;
  std::int16_t SourceRow = 12;
  std::int16_t WallRowLow = 10;
  std::int16_t WallRowHigh = 14;
  bool Holding = true;
  std::int16_t FreqMultiplier = 1;
  std::int16_t StepCount = 0;
  std::int16_t ScaleCount = 0;
  Real6 FrameMax = Real6Zero;
  Real6 DisplayScale = Real6Zero;
  Real6 Phase = Real6Zero;
  Real6 PhaseStep = Real6Zero;

  friend bool operator==(const RunState&, const RunState&) = default;
};

// counter + 1 in 16-bit two's complement: 32767 is followed by -32768.
inline std::int16_t WrappingIncrement(std::int16_t counter) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(counter) + 1u);
}
