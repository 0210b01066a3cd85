// The same bytes on every processor, with every compiler and either arithmetic, in
// every vector form: one scenario over every control, its listings and its
// pictures, pinned by one hash.

#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

#include "lanes/code_path.h"
#include "tests/tools/trace_fixture.h"

namespace {

// FNV-1a over the listing and then each picture, in the order the scenario writes
// them. Pinned here and nowhere else: a change of the arithmetic's results that is
// meant must come with the new value.
constexpr std::uint64_t GoldenHash = 0xd0b79158db89f52d;

constexpr std::uint64_t FnvOffset = 0xcbf29ce484222325;
constexpr std::uint64_t FnvPrime = 0x100000001b3;

std::uint64_t Fnv1a(std::uint64_t hash, const std::string& bytes) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * FnvPrime;
  return hash;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Hex(std::uint64_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << std::setw(16) << std::setfill('0') << value;
  return text.str();
}

class GoldenScenarioTest : public TraceTest {
 protected:
  std::uint64_t RunHash(const std::vector<std::string>& arguments) {
    // The pictures go to the scratch directory, in the order they are asked for.
    std::istringstream lines(ReadFile(ORVANE_GOLDEN_SCENARIO));
    std::string scenario;
    std::vector<std::string> pictures;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("image ", 0) == 0) {
        pictures.push_back(PathFor(line.substr(6)));
        line = "image " + pictures.back();
      }
      scenario += line + '\n';
    }
    EXPECT_EQ(pictures.size(), 4u);

    TraceOptions options;
    options.arguments = arguments;
    const TraceRun run = Run(scenario, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("failure: Floating point overflow"), std::string::npos)
        << "the scenario ends in a failure";
    std::uint64_t hash = Fnv1a(FnvOffset, run.out);
    for (const std::string& picture : pictures) hash = Fnv1a(hash, ReadFile(picture));
    return hash;
  }
};

TEST_F(GoldenScenarioTest, EveryControlScenarioGivesThePinnedBytes) {
  EXPECT_EQ(Hex(RunHash({})), Hex(GoldenHash)) << "the listing and pictures of the golden scenario";
}

TEST_F(GoldenScenarioTest, EveryFormThatTheProcessorRunsGivesThePinnedBytes) {
  const std::pair<CodePath, const char*> forms[] = {
      {CodePath::Pairs, "pairs"}, {CodePath::Avx2, "avx2"}, {CodePath::Avx512, "avx512"}};
  for (const auto& [path, word] : forms) {
    if (!CodePathAvailable(path)) continue;
    EXPECT_EQ(Hex(RunHash({"--form", word})), Hex(GoldenHash)) << CodePathName(path);
  }
}

}  // namespace
