#include "window/session_record.h"

#include "window/field_hash.h"

std::string_view CommandWord(std::string_view line) { return line.substr(0, line.find(' ')); }

namespace {

// The actions that set a control to a value: a later one of the same control wipes
// out the earlier.
bool SetsAControl(std::string_view word) {
  return word == "slider" || word == "tube" || word == "source" || word == "mult" ||
         word == "profile";
}

}  // namespace

void SessionRecord::NoteReset() {
  // The check would see the field after the reset, where a replay checks before it.
  WritePasses(false);
  lines_.emplace_back("reset");
  lastIsAction_ = false;
}

void SessionRecord::NotePass() { ++passes_; }

void SessionRecord::NoteAction(std::string line) {
  WritePasses(true);
  if (lastIsAction_ && SetsAControl(CommandWord(line)) &&
      CommandWord(lines_.back()) == CommandWord(line))
    lines_.back() = std::move(line);
  else
    lines_.push_back(std::move(line));
  lastIsAction_ = true;
}

void SessionRecord::WritePasses(bool mayCheck) {
  if (passes_ == passesWritten_) return;
  passesWritten_ = passes_;
  lines_.push_back("until " + std::to_string(passes_));
  lastIsAction_ = false;
  if (!mayCheck || passes_ < nextCheck_) return;
  lines_.push_back("check " + FieldHash(*simulation_));
  while (nextCheck_ <= passes_) nextCheck_ *= 2;
}

std::string SessionRecord::Text() const {
  std::string text(SessionHeader);
  text += '\n';
  for (const std::string& line : lines_) text += line + '\n';
  if (passes_ != passesWritten_) text += "until " + std::to_string(passes_) + '\n';
  text += "check " + FieldHash(*simulation_) + '\n';
  return text;
}
