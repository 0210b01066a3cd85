#include "window/session_reader.h"

#include <charconv>
#include <optional>

#include "core/controls.h"
#include "window/quoted.h"
#include "window/scenario_words.h"
#include "window/session_record.h"
#include "window/window_description.h"

namespace {

[[noreturn]] void Reject(std::string reason) { RejectArgument(std::move(reason)); }

// Gives the place of the matching word, 0 or 1, so the order of the two words matters: profile
// passes "off" first to make "on" 1.
std::int64_t Choice(std::string_view what, std::string_view word, std::string_view first,
                    std::string_view second) {
  if (word == first) return 0;
  if (word == second) return 1;
  Reject(std::string(what) + " must be " + std::string(first) + " or " + std::string(second) +
         ", got " + Quoted(word));
}

// One command's row. The argument count leaves out the words of the name, and the usage serves the
// refusal of a wrong count.
struct StepSyntax {
  std::string_view name;
  std::string_view usage;
  std::size_t argumentCount;
  SessionStep::Kind kind;
};

// A new command needs a row here and a case in ReadStep's switch. Two-word names have one blank,
// as ReadStep joins them.
constexpr StepSyntax StepSyntaxes[] = {
    {"reset", "reset", 0, SessionStep::Kind::Reset},
    {"until", "until P", 1, SessionStep::Kind::Until},
    {"clear", "clear", 0, SessionStep::Kind::Clear},
    {"tube", "tube W", 1, SessionStep::Kind::Tube},
    {"source", "source monop|dip", 1, SessionStep::Kind::Source},
    {"slider", "slider P", 1, SessionStep::Kind::Slider},
    {"mult", "mult M", 1, SessionStep::Kind::Mult},
    {"profile", "profile on|off", 1, SessionStep::Kind::Profile},
    {"set", "set GRID I J HEX", 4, SessionStep::Kind::Set},
    {"probe add", "probe add I J", 2, SessionStep::Kind::ProbeAdd},
    {"probe remove", "probe remove I J", 2, SessionStep::Kind::ProbeRemove},
    {"probe clear", "probe clear", 0, SessionStep::Kind::ProbeClear},
    {"check", "check SHA256", 1, SessionStep::Kind::Check},
};

// The words must not be empty, as the first is read at once; ReadSession skips blank lines before
// calling this.
SessionStep ReadStep(const std::vector<std::string_view>& words, int number) {
  // A probe's action is named by two words, every other command by one.
  const std::size_t nameWords = words.front() == "probe" && words.size() > 1 ? 2 : 1;
  // A lone "probe" stays one word, matches no row and is refused as an unknown command.
  const std::string name =
      nameWords == 1 ? std::string(words[0]) : std::string(words[0]) + " " + std::string(words[1]);
  const StepSyntax* syntax = nullptr;
  for (const StepSyntax& candidate : StepSyntaxes)
    if (name == candidate.name) syntax = &candidate;
  if (syntax == nullptr) Reject(Quoted(name) + " is no command of a session");
  // This must come before the switch, which reads words[1] to words[4] without checking that they
  // exist. For "set pressure 3 4" the count is 3 where 4 is needed.
  if (words.size() - nameWords != syntax->argumentCount)
    Reject(std::string(syntax->name) + " takes " + std::to_string(syntax->argumentCount) +
           (syntax->argumentCount == 1 ? " argument" : " arguments") + " (" +
           std::string(syntax->usage) + "), got " + std::to_string(words.size() - nameWords));

  // Fields that the command does not use keep these starting values, so a reader of the step must
  // go by its kind.
  SessionStep step{syntax->kind, number, 0, AccelGrid, 0, 0, Real6Zero, {}};
  // Joining the words again evens out the blanks: "slider   5" becomes "slider 5".
  for (const std::string_view word : words) {
    if (!step.text.empty()) step.text += ' ';
    step.text.append(word);
  }
  using Kind = SessionStep::Kind;
  switch (syntax->kind) {
    case Kind::Reset:
    case Kind::Clear: break;
    case Kind::Until: step.value = PassArgument(words[1]); break;
    case Kind::Tube: step.value = ControlValue("W", words[1], "RadioGroup1"); break;
    case Kind::Source:
      step.value =
          Choice("source", words[1], "monop", "dip") == 0 ? SourceKindMonopole : SourceKindDipole;
      break;
    case Kind::Slider: step.value = ControlValue("P", words[1], "ScrollBar1"); break;
    // Items are numbered from 1 in a session, and step.value keeps that number.
    case Kind::Mult: step.value = ControlValue("M", words[1], "RadioGroup3", 1); break;
    case Kind::Profile: step.value = Choice("profile", words[1], "off", "on"); break;
    case Kind::Set:
      step.grid = GridName(words[1]);
      step.column = int(RangedInteger("I", words[2], 0, GridColumns - 1));
      step.row = int(RangedInteger("J", words[3], 0, GridRows - 1));
      step.cell = CellHexArgument(words[4]);
      break;
    case Kind::ProbeAdd:
    case Kind::ProbeRemove:
      // The name takes words[0] and words[1] here, so the cell starts at words[2].
      step.column = int(RangedInteger("I", words[2], 0, GridColumns - 1));
      step.row = int(RangedInteger("J", words[3], 0, GridRows - 1));
      break;
    case Kind::ProbeClear: break;
    case Kind::Check: step.text = FieldHashArgument(words[1]); break;
  }
  return step;
}

// The header names the format and its version; a version beyond ours is named as
// such, so that the person knows a newer program wrote it.
void ReadHeader(std::string_view line) {
  const std::vector<std::string_view> words = SplitWords(line);
  const std::string expected(SessionHeader);
  const bool named =
      words.size() == 4 && words[0] == "#" && words[1] == "orvane" && words[2] == "session";
  // Zero stands for every header that cannot be read: wrong words, a number with a tail such as
  // "1x", or one too large for an int. All of these end in the second refusal below.
  int version = 0;
  if (named) {
    const char* end = words[3].data() + words[3].size();
    const auto [stop, error] = std::from_chars(words[3].data(), end, version);
    if (error != std::errc{} || stop != end) version = 0;
  }
  // This has to come before the test for inequality, which would otherwise call a newer session no
  // session at all.
  if (version > SessionVersion)
    Reject("this is a session of version " + std::to_string(version) + ", newer than the version " +
           std::to_string(SessionVersion) + " this program replays; open it with a newer Orvane");
  if (version != SessionVersion)
    Reject("not an Orvane session: a session begins with " + Quoted(expected));
}

// A byte no text holds (a control character), where a file of another kind gives
// itself away. Bytes from 0x80 up may be UTF-8 in a comment.
std::optional<std::size_t> FirstNonText(std::string_view line) {
  for (std::size_t k = 0; k < line.size(); ++k) {
    const auto byte = static_cast<unsigned char>(line[k]);
    // Tab and "\r" pass because SplitWords treats them as blanks. It would split at "\v" and "\f"
    // too, but those are refused here first.
    if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7F) return k;
  }
  return std::nullopt;
}

std::string ByteName(unsigned char byte) {
  constexpr char Digits[] = "0123456789ABCDEF";
  return std::string("0x") + Digits[byte >> 4] + Digits[byte & 0xF];
}

}  // namespace

std::string SessionFault::Message() const {
  return line == 0 ? reason : "line " + std::to_string(line) + ": " + reason;
}

std::optional<SessionFault> SessionSizeFault(std::uint64_t bytes) {
  if (bytes == 0) return SessionFault{0, "the file is empty, and no session"};
  if (bytes > MostSessionBytes)
    return SessionFault{0, "the file holds " + std::to_string(bytes) + " bytes, more than the " +
                               std::to_string(MostSessionBytes) + " a session may hold"};
  return std::nullopt;
}

std::variant<Session, SessionFault> ReadSession(std::string_view text) {
  // Past this point the text has at least one byte, so the loop runs and the header is checked.
  if (auto fault = SessionSizeFault(text.size())) return *std::move(fault);
  Session session;
  int number = 0;
  int lastUntilLine = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++number;
    // A last line without "\n" ends at the end of the text. When the text does end in "\n", start
    // then equals its size and no extra empty line is counted.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    try {
      if (line.size() > MostSessionLineLength)
        Reject("the line is " + std::to_string(line.size()) + " characters long, more than the " +
               std::to_string(MostSessionLineLength) + " of any session line");
      // Done before the header is read, so that a binary file is refused for its first odd byte
      // and not for a wrong header.
      if (const auto at = FirstNonText(line))
        Reject("byte " + ByteName(static_cast<unsigned char>(line[*at])) + " at column " +
               std::to_string(*at + 1) + " is not text: the file is no session");
      if (number == 1) {
        ReadHeader(line);
        continue;
      }
      const std::vector<std::string_view> words = SplitWords(line);
      // A line with words has a first word of at least one character, so front() can be taken
      // twice.
      if (words.empty() || words.front().front() == '#') continue;
      SessionStep step = ReadStep(words, number);
      if (step.kind == SessionStep::Kind::Until) {
        // The same pass may be named again: after "until 100", another 100 is accepted and 99 is
        // refused.
        if (step.value < session.passes)
          Reject("until " + std::to_string(step.value) + " goes back before pass " +
                 std::to_string(session.passes) + " of line " + std::to_string(lastUntilLine));
        session.passes = step.value;
        lastUntilLine = number;
      }
      session.steps.push_back(std::move(step));
    } catch (const ArgumentRejection& rejection) {
      // The steps read so far are dropped with the session; the caller gets the fault alone.
      return SessionFault{number, rejection.reason};
    }
  }
  // Blank lines and comments may follow the last check, since they add no step. A file with only a
  // header is refused here too, at its last line.
  if (session.steps.empty() || session.steps.back().kind != SessionStep::Kind::Check)
    return SessionFault{number,
                        "the session ends here without the check of its last pass: the "
                        "file is cut short"};
  return session;
}
