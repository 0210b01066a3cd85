/*
 * Reads the build's window facts from the file that ORVANE_WINDOW_FACTS names, once on first use,
 * and takes word lists and control places from the resulting map.
 */
#include "window_facts.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::map<std::string, std::string> ReadWindowFacts() {
  std::ifstream file(ORVANE_WINDOW_FACTS);
  if (!file) throw std::runtime_error("cannot read " ORVANE_WINDOW_FACTS);
  std::map<std::string, std::string> facts;
  for (std::string line; std::getline(file, line);) {
    const std::size_t equals = line.find('=');
    if (line.starts_with('#') || equals == std::string::npos) continue;
    std::string value = line.substr(equals + 1);
    // The size test keeps a lone quote from serving as both ends; 'a b' becomes a b.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
      value = value.substr(1, value.size() - 2);
    facts[line.substr(0, equals)] = value;
  }
  return facts;
}

}  // namespace

const std::map<std::string, std::string>& WindowFacts() {
  // If reading throws, the map stays uninitialised and the next call tries again.
  static const std::map<std::string, std::string> facts = ReadWindowFacts();
  return facts;
}

std::vector<std::string> FactWords(const std::string& name) {
  std::istringstream in(WindowFacts().at(name));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

Place ControlPlace(const std::string& name) {
  // An unknown control or fewer than four words throws std::out_of_range.
  const std::vector<std::string> words = FactWords("control_" + name);
  return {std::stoi(words.at(0)), std::stoi(words.at(1)), std::stoi(words.at(2)),
          std::stoi(words.at(3))};
}
