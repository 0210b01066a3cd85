#pragma once
// The window's facts as the build wrote them for the scripts that try it on a
// desktop (NAME=VALUE lines, a value with blanks in single quotes), for the tests
// that drive the built program in a real X server.

#include <map>
#include <string>
#include <vector>

const std::map<std::string, std::string>& WindowFacts();
// The value of a fact, split at its blanks.
std::vector<std::string> FactWords(const std::string& name);

// Where a control stands in the window's client area, which without a window
// manager is the whole window.
struct Place {
  int left;
  int top;
  int width;
  int height;
  int MiddleX() const { return left + width / 2; }
  int MiddleY() const { return top + height / 2; }
};
Place ControlPlace(const std::string& name);
