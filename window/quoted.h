#pragma once
// A word of the user's as it appears in a message: in single quotes, shortened when
// long, and with every byte that a terminal would act on written as \xNN, so a
// message never carries control sequences to the screen.

#include <string>
#include <string_view>

std::string Quoted(std::string_view word);
