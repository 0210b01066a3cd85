#pragma once
// The window's description as JSON, for the page's script, which builds the
// controls from it: the window's caption and client size, then each control with its
// kind, place, caption, items, start value, keys, tab order and the words a screen
// reader gives it, in the order the window creates them.

#include <string>

#include "window/window_description.h"

std::string WindowDescriptionJson(const WindowDescription& window);

// The window's actions, each name with the number the page hands over:
// {"None": 0, "Activate": 1, "ToggleRun": 2, ...}.
std::string WindowActionsJson();

// The run loop's speeds, fastest first, each with the caption the window gives it:
// [{"speed": passes per second or FullSpeed, "caption": ...}, ...].
std::string RunSpeedsJson();

// The colours that the picture gives a pressure, from the rule that draws it: for
// each of `steps` + 1 pressures evenly from minus the display scale to plus it, the
// fraction of the scale and the colour, as 0xRRGGBB; and the colour of the walls and
// source cells and of the profile line. {"pressures": [[fraction, colour], ...],
// "walls": colour, "profile": colour}.
std::string LegendJson(int steps);

// The version, the licence and the paragraph on what the program is, for the page's
// About box: {"version": ..., "licence": ..., "summary": ...}.
std::string ProgramFactsJson();
