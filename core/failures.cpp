/*
 * Turns a call into the thrown overflow failure, never returning.
 */
#include "core/failures.h"

void RaiseFloatingPointOverflow() { throw FloatingPointOverflow(); }
