#pragma once
// Puts the floating-point unit into the mode every computation of the program
// assumes: 64-bit significand precision, round to nearest, all exceptions masked.
// A library loaded into the process could have changed it, so every program and
// test binary calls this at start-up.
void SetExtendedPrecisionMode();

// The x87 control word as it stands now, for the checks of the tests.
unsigned short CurrentX87ControlWord();

// The control word that SetExtendedPrecisionMode installs.
inline constexpr unsigned short ExtendedPrecisionControlWord = 0x037F;
