#pragma once
// A scratch directory for each test that runs orvane-trace, and readers for the
// text it prints: dumps back into cells, listings into name/value pairs.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/grids.h"
#include "tests/tools/trace_process.h"
#include "window/hex.h"

class TraceTest : public testing::Test {
 protected:
  TraceTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-trace-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory = pattern;
  }
  ~TraceTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  TraceRun Run(const std::string& scenario, const TraceOptions& options = {}) {
    return RunTrace(directory, scenario, options);
  }
  std::string PathFor(const std::string& name) const { return directory + "/" + name; }

  std::string directory;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The cells of one dump, 101 lines starting at line `first` of the output.
inline FieldGrid ReadDump(const std::vector<std::string>& lines, std::size_t first = 0) {
  FieldGrid grid{};
  if (lines.size() < first + GridColumns) throw std::runtime_error("dump too short");
  for (int i = 0; i < GridColumns; ++i) {
    const std::vector<std::string> cells = Words(lines[first + i]);
    if (cells.size() != GridRows) throw std::runtime_error("dump line of wrong length");
    for (int j = 0; j < GridRows; ++j) {
      const std::optional<Real6> value = Real6FromHex(cells[j]);
      if (!value) throw std::runtime_error("dump cell not hex: " + cells[j]);
      grid[i][j] = *value;
    }
  }
  return grid;
}

// The variables of a state listing by name, their values as printed.
inline std::map<std::string, std::string> ReadState(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> state;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = Words(line);
    if (words.size() == 2) state[words[0]] = words[1];
  }
  return state;
}

inline Extended RealOf(const std::string& hex) {
  const std::optional<Real6> value = Real6FromHex(hex);
  if (!value) throw std::runtime_error("not a Real6 in hex: " + hex);
  return LoadReal6(*value);
}
