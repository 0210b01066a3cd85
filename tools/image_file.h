#pragma once
// The picture written to a file in the format its name asks for: PNG when the name
// ends in ".png" in any mix of case, binary PPM otherwise. The file is replaced
// whole or not at all (tools/file_replacement.h).

#include <optional>
#include <string>
#include <string_view>

#include "canvas/picture.h"

bool NamesPng(std::string_view path);

// On failure returns the reason, and nothing at the path changed.
std::optional<std::string> WriteImageFile(const Picture& picture, const std::string& path);
