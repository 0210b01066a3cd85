#pragma once
// The x87 control word, which only the native backend of the extended arithmetic
// depends on.

// The control word as it stands now, for the checks of the tests.
unsigned short CurrentX87ControlWord();

// The control word that SetExtendedPrecisionMode installs.
inline constexpr unsigned short ExtendedPrecisionControlWord = 0x037F;
