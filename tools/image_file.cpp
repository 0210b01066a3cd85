/*
 * Picks the encoder from the path's ending, builds the whole image in memory and only then calls
 * ReplaceFile, so a failed encoding never touches the path.
 */
#include "tools/image_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "tools/file_replacement.h"
#include "tools/png.h"
#include "tools/ppm.h"

bool NamesPng(std::string_view path) {
  constexpr std::string_view Extension = ".png";
  // A shorter path would put the start of the comparison before its first character.
  if (path.size() < Extension.size()) return false;
  return std::equal(Extension.begin(), Extension.end(), path.end() - Extension.size(),
                    [](char wanted, char given) {
                      // std::tolower is undefined for negative values, hence the cast.
                      return wanted == std::tolower(static_cast<unsigned char>(given));
                    });
}

std::optional<std::string> WriteImageFile(const Picture& picture, const std::string& path) {
  std::vector<unsigned char> bytes;
  if (NamesPng(path)) {
    if (auto failure = EncodePng(picture, bytes)) return "cannot write '" + path + "': " + *failure;
  } else {
    bytes = EncodePpm(picture);
  }
  return ReplaceFile(path, bytes);
}
