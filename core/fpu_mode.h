#pragma once
// Puts the floating-point unit into the mode every computation of the program
// assumes: round to nearest for the doubles, and on the x87 backend also 64-bit
// significand precision with all exceptions masked. A library loaded into the
// process could have changed it, so every program and test binary calls this at
// start-up.
void SetExtendedPrecisionMode();
