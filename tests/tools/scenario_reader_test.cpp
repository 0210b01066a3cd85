/*
 * Checks how one line of scenario text becomes either a command with its arguments or a malformed
 * line with a reason. Two tables drive the checks: one pairs lines with the exact command
 * expected, the other pairs lines with a piece of the reason expected. ReadScenarioLine returns a
 * variant, and each loop first asks which alternative it holds before looking inside. A last test
 * feeds raw control bytes and looks at every character of the reason. A new command or limit needs
 * rows in both tables.
 */
#include "tools/scenario_reader.h"

#include <gtest/gtest.h>

#include "tests/support/real6_bytes.h"

namespace {

// A line and the command it must give. Blanks, tabs and a final carriage return around the words
// do not count, and an empty line or one whose first word starts with # gives NoCommand. File
// names are taken as they stand, shell characters included.
struct CommandCase {
  std::string line;
  ScenarioCommand command;
};

// The rows sit on the limits where there are any, such as slider 0 and 100. Reals have the
// exponent in the first byte and the sign in the top bit of the last: 1.0 has exponent 0x81, so
// -0.25, two powers of two lower, has 0x7F and a last byte of 0x80. For 0.1, which is 1.6 times 2
// to the -4, the exponent is 0x7D, and the endless CC of the fraction rounds up to CD in its
// lowest byte.
const std::vector<CommandCase> CommandCases = {
    {"run 1", RunCommand{1}},
    {"run 2147483647", RunCommand{2147483647}},
    {"  run\t7  \r", RunCommand{7}},
    {"clear", ClearCommand{}},
    {"tube 0", TubeCommand{0}},
    {"tube 3", TubeCommand{3}},
    {"source monop", SourceCommand{SourceKindMonopole}},
    {"source dip", SourceCommand{SourceKindDipole}},
    {"slider 0", SliderCommand{0}},
    {"slider 100", SliderCommand{100}},
    {"mult 1", MultCommand{1}},
    {"mult 3", MultCommand{3}},
    {"profile on", ProfileCommand{true}},
    {"profile off", ProfileCommand{false}},
    {"reset", ResetCommand{}},
    {"drive", DriveCommand{}},
    {"step", StepCommand{}},
    {"draw", DrawCommand{}},
    {"set accel 0 0 810000000000", SetCommand{AccelGrid, 0, 0, Bytes(0x81, 0, 0, 0, 0, 0)}},
    {"set rate 100 50 123456789ABC",
     SetCommand{RateGrid, 100, 50, Bytes(0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC)}},
    {"set pressure 7 8 000000000080", SetCommand{PressureGrid, 7, 8, Bytes(0, 0, 0, 0, 0, 0x80)}},
    // A value with a point is a decimal number, stored as a real: rounded to 40
    // bits, zero below the smallest magnitude whatever its sign.
    {"set pressure 0 0 1.", SetCommand{PressureGrid, 0, 0, Bytes(0x81, 0, 0, 0, 0, 0)}},
    {"set pressure 0 0 -0.25", SetCommand{PressureGrid, 0, 0, Bytes(0x7F, 0, 0, 0, 0, 0x80)}},
    {"set rate 1 2 0.1", SetCommand{RateGrid, 1, 2, Bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)}},
    {"set rate 1 2 .1", SetCommand{RateGrid, 1, 2, Bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)}},
    {"set accel 3 4 3.0E-5",
     SetCommand{AccelGrid, 3, 4, Bytes(0x71, 0xA9, 0x6A, 0x82, 0xA8, 0x7B)}},
    {"set accel 3 4 1.0e+38",
     SetCommand{AccelGrid, 3, 4, Bytes(0xFF, 0xB5, 0x50, 0x99, 0x76, 0x16)}},
    {"set accel 3 4 -49.e-2",
     SetCommand{AccelGrid, 3, 4, Bytes(0x7F, 0x14, 0xAE, 0x47, 0xE1, 0xFA)}},
    {"set pressure 0 0 -0.0", SetCommand{PressureGrid, 0, 0, Bytes(0, 0, 0, 0, 0, 0)}},
    {"set pressure 0 0 -1.0e-40", SetCommand{PressureGrid, 0, 0, Bytes(0, 0, 0, 0, 0, 0)}},
    {"dump pressure", DumpCommand{PressureGrid}},
    {"state", StateCommand{}},
    {"image frames/one.ppm", ImageCommand{"frames/one.ppm"}},
    {"image $(rm);*|`id`>&2", ImageCommand{"$(rm);*|`id`>&2"}},
    {"frames out/wave 10 3", FramesCommand{"out/wave", 10, 3}},
    {"frames p 999999 1", FramesCommand{"p", 999999, 1}},
    {"frames p 2147483647 2147483647", FramesCommand{"p", 2147483647, 2147483647}},
    {"", NoCommand{}},
    {" \t ", NoCommand{}},
    {"# run 0", NoCommand{}},
    {"   #comment with no blank", NoCommand{}},
};

TEST(ReadScenarioLine, ReadsEveryCommandWithItsArguments) {
  for (const CommandCase& c : CommandCases) {
    const ScenarioLine read = ReadScenarioLine(c.line);
    const auto* command = std::get_if<ScenarioCommand>(&read);
    // The command pointer is null for a malformed line, so the test must stop before it is
    // followed. The message is built only on failure, when the variant does hold a MalformedLine;
    // at any other time std::get would throw.
    ASSERT_NE(command, nullptr) << "'" << c.line << "': " << std::get<MalformedLine>(read).reason;
    EXPECT_TRUE(*command == c.command) << "'" << c.line << "'";
  }
}

// The line is a std::string because some rows carry a NUL byte, and those are built with an
// explicit length: a plain literal would end at the NUL and test a shorter line.
struct MalformedCase {
  std::string line;
  const char* reason;  // a piece of the reason
};

// Counts of arguments, ranges, spellings and lengths, mostly one step past what is accepted: 11
// and 13 hex digits, tube 4, mult 0. The upper limit of K is N itself, so frames p 10 11 is
// refused with the range 1 to 10. The limit of 999999 is on pictures, not on N: 1000000 with K 1
// fails, while 2147483647 with an equal K is accepted above. The value -1.7014118346046923e38
// rounds to 2 to the 127, whose exponent byte would be 0x81 + 127 = 0x100, one more than a byte
// holds.
const std::vector<MalformedCase> MalformedCases = {
    {"jump", "unknown command 'jump'"},
    {"Run 1", "unknown command 'Run'"},
    {"step # no comments after a command", "step takes 0 arguments"},
    {"run", "run takes 1 argument (run N), got 0"},
    {"run 1 2", "got 2"},
    {"set pressure 1 1", "set takes 4 arguments"},
    {"run 0", "N must be an integer from 1 to 2147483647, got '0'"},
    {"run -1", "got '-1'"},
    {"run 2147483648", "got '2147483648'"},
    {"run +5", "got '+5'"},
    {"run 1.0", "got '1.0'"},
    {"run 0x10", "got '0x10'"},
    {"tube 4", "W must be an integer from 0 to 3"},
    {"slider -1", "P must be an integer from 0 to 100"},
    {"mult 0", "M must be an integer from 1 to 3"},
    {"mult 4", "M must be"},
    {"source tripole", "source must be monop or dip"},
    {"source Dip", "source must be monop or dip"},
    {"profile yes", "profile must be on or off"},
    {"set velocity 0 0 000000000000", "grid must be accel, rate or pressure"},
    {"set pressure 101 0 000000000000", "I must be an integer from 0 to 100"},
    {"set pressure 0 51 000000000000", "J must be an integer from 0 to 50"},
    {"set pressure 0 0 81000000000", "12 hex digits"},
    {"set pressure 0 0 8100000000000", "12 hex digits"},
    {"set pressure 0 0 81000000000g",
     "12 hex digits or a decimal number with a point, got '81000000000g'"},
    {"set pressure 0 0 0x10", "12 hex digits or a decimal number"},
    {"set pressure 0 0 +1", "12 hex digits or a decimal number"},
    {"set pressure 0 0 1.2.3", "12 hex digits or a decimal number"},
    {"set pressure 0 0 1,5", "12 hex digits or a decimal number"},
    {"set pressure 0 0 .", "12 hex digits or a decimal number"},
    {"set pressure 0 0 -", "12 hex digits or a decimal number"},
    {"set pressure 0 0 1", "12 hex digits or a decimal number"},
    {"set pressure 0 0 1.e", "12 hex digits or a decimal number"},
    {"set pressure 0 0 inf", "12 hex digits or a decimal number"},
    {"set pressure 0 0 nan", "12 hex digits or a decimal number"},
    {"set pressure 0 0 1e5", "12 hex digits or a decimal number"},
    {"set pressure 0 0 1.0e+", "12 hex digits or a decimal number"},
    {"set pressure 0 0 1.0e39", "cell value '1.0e39' lies beyond the range of a cell"},
    {"set pressure 0 0 -1.7014118346046923e38", "beyond the range of a cell"},
    {"dump", "dump takes 1 argument"},
    {"dump all", "grid must be"},
    {"image", "image takes 1 argument"},
    {"image two words", "image takes 1 argument"},
    {std::string("image a\0b", 9), "NUL"},
    {"frames p 10", "frames takes 3 arguments (frames PREFIX N K), got 2"},
    {"frames p 0 1", "N must be an integer from 1 to 2147483647, got '0'"},
    {"frames p ten 1", "N must be an integer"},
    {"frames p 10 0", "K must be an integer from 1 to 10, got '0'"},
    {"frames p 10 11", "K must be an integer from 1 to 10, got '11'"},
    {"frames p 10 -2", "K must be an integer from 1 to 10"},
    {"frames p 1000000 1", "would write 1000000 pictures, more than the 999999"},
    {std::string("frames a\0b 1 1", 15), "NUL"},
    {"\x1b[2J", "unknown command '\\x1b[2J'"},
    {std::string(100, 'x'), "xxx...'"},
};

TEST(ReadScenarioLine, NamesTheFaultOfAMalformedLine) {
  for (const MalformedCase& c : MalformedCases) {
    const ScenarioLine read = ReadScenarioLine(c.line);
    const auto* malformed = std::get_if<MalformedLine>(&read);
    ASSERT_NE(malformed, nullptr) << "'" << c.line << "' was read as a command";
    // The piece may stand anywhere in the reason, so the wording round it can change without
    // touching the table.
    EXPECT_NE(malformed->reason.find(c.reason), std::string::npos)
        << "'" << c.line << "': " << malformed->reason;
  }
}

TEST(ReadScenarioLine, WritesNoRawControlBytesIntoAReason) {
  // The bytes form an unknown command word, which the reason quotes, so they must come out in some
  // printable form. The blank before the 1 also ends the last hex escape in the literal.
  const ScenarioLine read = ReadScenarioLine("\x1b\x07\x7f\xff 1");
  const std::string& reason = std::get<MalformedLine>(read).reason;
  // The range test works whether char is signed or not: 0xFF is -1 and fails the lower bound, or
  // 255 and fails the upper one. The cast in the message prints the byte as 0 to 255 either way.
  for (const char c : reason)
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(static_cast<unsigned char>(c));
}

}  // namespace
