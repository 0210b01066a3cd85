// The pictures orvane-trace writes: PNG decoded again and compared pixel by pixel
// with the picture the window would hold, the format chosen by the name, files
// replaced whole or not at all, and the frames of a run with their names, count
// and content, and their errors.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "tests/tools/trace_fixture.h"
#include "tests/tools/trace_pictures.h"
#include "tools/picture_rgb.h"
#include "tools/scenario_runner.h"

namespace {

// The hex escape \x89 ends at the P, which is no hex digit, so this is exactly the eight bytes
// that open a PNG file.
const std::string PngSignature = "\x89PNG\r\n\x1a\n";
// Binary PPM with its width, height and largest sample value. The header takes 15 bytes, and the
// pixels start right after its last newline.
const std::string PpmHeader = "P6\n801 401\n255\n";

// Asking for more bytes than the file holds returns all it has, and a file that cannot be opened
// gives an empty string. A short or missing file therefore fails the comparison instead of being
// read past its end.
std::string Head(const std::string& path, std::size_t size) {
  const std::vector<unsigned char> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
}

// The names in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // Only the folder's own entries are listed, subfolders and links included by name. Their order
  // is unspecified, so they are sorted before being compared.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What the fixture itself leaves in the scratch folder.
const std::vector<std::string> RunFiles = {"scenario.txt", "stderr.txt", "stdout.txt"};

// Merges the names a test expects with the fixture's own and sorts them the way FilesIn does.
// Comparing the two lists whole also catches an extra file, such as a leftover temporary one.
std::vector<std::string> RunFilesAnd(std::vector<std::string> names) {
  names.insert(names.end(), RunFiles.begin(), RunFiles.end());
  std::sort(names.begin(), names.end());
  return names;
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// program under test starts.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(TraceTest, PngIsTheRunsPictureDecodedPixelByPixel) {
  for (const int passes : {0, 25}) {
    SCOPED_TRACE(testing::Message() << passes << " passes");
    // A count of 0 needs reset, because the run command refuses 0 as malformed.
    const std::string scenario = passes == 0 ? "reset\n" : "run " + std::to_string(passes) + "\n";
    const TraceRun run = Run(scenario + "image " + PathFor("frame.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const DecodedImage image = ReadPng(PathFor("frame.png"));
    // The size must match before the pixels are compared: MismatchedPixels steps through the
    // buffer by the reference picture's size and has no bound of its own.
    ASSERT_EQ(image.width, PictureWidth);
    ASSERT_EQ(image.height, PictureHeight);
    EXPECT_EQ(MismatchedPixels(image.rgb.data(), ReferencePicture(passes)), 0u);
  }
}

TEST_F(TraceTest, NameEndingInPngInAnyCaseGivesPngAndAnyOtherPpm) {
  // The dot is part of the ending: ".png" alone counts, "hpng" does not. Only the very end of the
  // name matters, so "g.png.ppm" is a PPM.
  const std::pair<const char*, bool> names[] = {
      {"a.png", true}, {"b.PNG", true},   {"c.pNg", true},      {".png", true},  {"d.ppm", false},
      {"e", false},    {"f.pngx", false}, {"g.png.ppm", false}, {"hpng", false},
  };
  std::string scenario = "run 3\n";
  for (const auto& [name, png] : names) scenario += "image " + PathFor(name) + "\n";
  const TraceRun run = Run(scenario);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& [name, png] : names) {
    // The leading bytes are enough to tell the formats apart.
    if (png)
      EXPECT_EQ(Head(PathFor(name), 8), PngSignature) << name;
    else
      EXPECT_EQ(Head(PathFor(name), PpmHeader.size()), PpmHeader) << name;
  }
}

TEST_F(TraceTest, ImageThatCannotBeWrittenWholeLeavesTheFileBeforeItAndNoTrace) {
  for (const char* name : {"kept.ppm", "kept.png"}) {
    SCOPED_TRACE(name);
    WriteText(PathFor(name), "the picture before");
    TraceOptions small;
    small.fileSizeLimit = 1000;  // below either image
    const TraceRun run = Run(std::string("run 3\nimage ") + PathFor(name) + "\nstate\n", small);
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 can match only at the start, so this is a prefix test. The image
    // command is the scenario's second line.
    EXPECT_EQ(run.err.rfind("line 2: cannot write '" + PathFor(name) + "': File too large", 0), 0u)
        << run.err;
    // The old text has 18 bytes; asking for 100 also shows anything appended to it.
    EXPECT_EQ(Head(PathFor(name), 100), "the picture before");
    EXPECT_EQ(FilesIn(directory), RunFilesAnd({name})) << "no temporary file left";
    // The next name's listing must hold that name alone.
    std::filesystem::remove(PathFor(name));
  }
}

TEST_F(TraceTest, ImageReplacesTheFileALinkLeadsToAndKeepsItsPermissions) {
  WriteText(PathFor("target.png"), "old");
  // Setting the mode with chmod keeps the umask out of it, so 0640 is exactly what must still be
  // there afterwards.
  ASSERT_EQ(chmod(PathFor("target.png").c_str(), 0640), 0);
  // The relative target is resolved from the link's own folder, so the link leads to the file
  // beside it.
  std::filesystem::create_symlink("target.png", PathFor("link.png"));
  const TraceRun run = Run("run 3\nimage " + PathFor("link.png") + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // A new file renamed onto the link's own path would turn the link into a plain file and leave
  // the target old.
  EXPECT_TRUE(std::filesystem::is_symlink(PathFor("link.png")));
  EXPECT_EQ(Head(PathFor("target.png"), 8), PngSignature);
  struct stat status {};
  ASSERT_EQ(stat(PathFor("target.png").c_str(), &status), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesIn(directory), RunFilesAnd({"link.png", "target.png"}));
}

// Number 7 gives wave-000007.png. The width applies only to the next value written, so the ending
// is not padded.
std::string FrameName(int number) {
  std::ostringstream name;
  name << "wave-" << std::setw(6) << std::setfill('0') << number << ".png";
  return name.str();
}

// One scenario and the passes whose pictures it must leave. With 5 passes run before, "frames 4 2"
// pictures passes 5 + 2 = 7 and 5 + 4 = 9.
struct FramesCase {
  std::string before;  // the scenario before the frames command
  int passes, every;
  std::vector<int> picturedPasses;  // counted from the start-of-run reset
};

// With 10 passes and every third pictured, pass 10 runs but leaves no picture. The third case
// pictures only its last pass.
const FramesCase FramesCases[] = {
    {"", 10, 3, {3, 6, 9}},
    {"", 1, 1, {1}},
    {"", 4, 4, {4}},
    {"run 5\n", 4, 2, {7, 9}},  // goes on from the run before, with no second reset
};

TEST_F(TraceTest, FramesRunsAsRunAndWritesEveryKthPictureNumberedFromOne) {
  for (const FramesCase& c : FramesCases) {
    SCOPED_TRACE(testing::Message() << c.before << "frames " << c.passes << " " << c.every);
    // Pictures of the case before would otherwise show up in this case's listing.
    for (const std::string& name : FilesIn(directory)) std::filesystem::remove(PathFor(name));
    const std::string counts = std::to_string(c.passes) + " " + std::to_string(c.every);
    const TraceRun frames =
        Run(c.before + ("frames " + PathFor("wave")) + " " + counts + "\nstate\n");
    ASSERT_EQ(frames.status, 0) << frames.err;

    std::vector<std::string> expected;
    // File numbers count pictures, not passes: passes 3, 6 and 9 become files 1, 2 and 3.
    for (std::size_t k = 1; k <= c.picturedPasses.size(); ++k)
      expected.push_back(FrameName(int(k)));
    EXPECT_EQ(FilesIn(directory), RunFilesAnd(expected));
    for (std::size_t k = 0; k < c.picturedPasses.size(); ++k) {
      const DecodedImage image = ReadPng(PathFor(expected[k]));
      EXPECT_EQ(MismatchedPixels(image.rgb.data(), ReferencePicture(c.picturedPasses[k])), 0u)
          << expected[k];
    }

    // A plain run of the same length is the yardstick: writing pictures must not change any listed
    // variable. This run overwrites the output file, but frames.out was already read into memory.
    const TraceRun run = Run(c.before + "run " + std::to_string(c.passes) + "\nstate\n");
    EXPECT_EQ(frames.out, run.out) << "the same state as after run N";
  }
}

// A prefix names a folder by a final '/' or by being a folder already; a folder,
// or a link to one, gets the pictures inside it, numbered without a dash.
TEST_F(TraceTest, FramesWithAPrefixThatNamesAFolderWritesThePicturesInsideIt) {
  // Each pair is a prefix and the path of its first picture. A doubled slash is kept as given, and
  // "wave", which is no folder, shows the dashed form for contrast.
  const std::pair<std::string, std::string> cases[] = {
      {"folder/", "folder/000001.png"},   {"folder", "folder/000001.png"},
      {"folder//", "folder//000001.png"}, {"link", "link/000001.png"},
      {"wave", "wave-000001.png"},
  };
  for (const auto& [prefix, first] : cases) {
    SCOPED_TRACE(prefix);
    // The folder may hold pictures from the case before, so it needs remove_all. On the link,
    // remove_all deletes the link itself and does not follow it.
    for (const std::string& name : FilesIn(directory)) std::filesystem::remove_all(PathFor(name));
    std::filesystem::create_directory(PathFor("folder"));
    std::filesystem::create_directory_symlink("folder", PathFor("link"));
    const TraceRun run = Run("frames " + PathFor(prefix) + " 4 2\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Cuts the five characters "1.png" and puts "2.png" in their place, so folder/000001.png
    // becomes folder/000002.png.
    const std::string second = first.substr(0, first.size() - 5) + "2.png";
    // Four passes with every second one pictured give passes 2 and 4.
    for (const auto& [name, pass] : {std::pair{first, 2}, std::pair{second, 4}})
      EXPECT_EQ(MismatchedPixels(ReadPng(PathFor(name)).rgb.data(), ReferencePicture(pass)), 0u)
          << name;
    // A first name without a slash lies beside the folder, which must then stay empty.
    const std::vector<std::string> inFolder =
        first.find('/') == std::string::npos ? std::vector<std::string>{}
                                             : std::vector<std::string>{"000001.png", "000002.png"};
    EXPECT_EQ(FilesIn(PathFor("folder")), inFolder);
  }
}

TEST_F(TraceTest, FramesWithAFolderThatCannotBeWrittenIsRefusedBeforeAnyPass) {
  // A plain file standing where the prefix needs a folder, so no path below it can be created. The
  // folder "missing" is never made.
  WriteText(PathFor("plain"), "");
  const std::pair<std::string, std::string> cases[] = {
      {PathFor("missing/wave"), PathFor("missing/wave-000001.png")},
      {PathFor("plain/wave"), PathFor("plain/wave-000001.png")},
      {PathFor("missing/"), PathFor("missing/000001.png")},
      {PathFor("plain/"), PathFor("plain/000001.png")},
  };
  for (const auto& [prefix, first] : cases) {
    SCOPED_TRACE(prefix);
    const TraceRun run = Run("run 2\nframes " + prefix + " 5 1\nstate\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("line 2: cannot write '" + first + "'", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(FilesIn(directory), RunFilesAnd({"plain"}));

    // A refused scenario prints no state, so the same commands go to a runner in this process,
    // where state and picture can be looked at directly.
    std::ostringstream out;
    ScenarioRunner runner(out);
    ASSERT_EQ(runner.Execute(RunCommand{2}), std::nullopt);
    // These are copies taken before the refused command, to compare with what the runner holds
    // after it.
    const RunState state = runner.CurrentSimulation().state;
    const std::vector<unsigned char> picture = PictureRgb(runner.CurrentPicture());
    EXPECT_NE(runner.Execute(FramesCommand{prefix, 5, 1}), std::nullopt);
    EXPECT_TRUE(runner.CurrentSimulation().state == state) << "no pass made";
    EXPECT_EQ(PictureRgb(runner.CurrentPicture()), picture);
  }
}

TEST_F(TraceTest, FramesPictureThatCannotBeWrittenEndsTheRunHeldAtThatPass) {
  // A folder in the place of the second picture: the first is written, the second
  // cannot be, after pass 4.
  std::filesystem::create_directory(PathFor("wave-000002.png"));
  std::ostringstream out;
  ScenarioRunner runner(out);
  const auto refusal = runner.Execute(FramesCommand{PathFor("wave"), 10, 2});
  ASSERT_NE(refusal, std::nullopt);
  EXPECT_NE(refusal->find("cannot write '" + PathFor("wave-000002.png") + "'"), std::string::npos)
      << *refusal;
  // The second picture is due at pass 4, and its failure stops the other six passes.
  EXPECT_EQ(runner.CurrentSimulation().state.StepCount, 4);
  EXPECT_TRUE(runner.CurrentSimulation().state.Holding);
  // Run was never called here, so the fixture's files are absent. The second name is the blocking
  // folder itself.
  EXPECT_EQ(FilesIn(directory), (std::vector<std::string>{"wave-000001.png", "wave-000002.png"}));
  EXPECT_EQ(MismatchedPixels(ReadPng(PathFor("wave-000001.png")).rgb.data(), ReferencePicture(2)),
            0u);
}

TEST_F(TraceTest, OverflowDuringFramesEndsThemHeldKeepsThePicturesBeforeAndGoesOn) {
  // A rate near the top of the range reaches the pressure in one step and the
  // acceleration, 72 times the pressure, overflows a step or two later.
  const TraceRun run =
      Run("run 1\nset rate 50 25 fd0000000000\nframes " + PathFor("wave") + " 30 1\nstate\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  // The failure goes to standard output, ahead of the state listing, and the exit status stays 0.
  EXPECT_EQ(lines[0], "failure: Floating point overflow");
  auto state = ReadState(lines);
  EXPECT_EQ(state["Holding"], "1") << "the next line ran on a held run";
  // StepCount includes the pass of "run 1". A count of 3 would mean two whole passes under frames,
  // hence two pictures.
  const int passesMade = std::stoi(state["StepCount"]) - 1;
  // With no whole pass the expected list would be empty and would show nothing about pictures
  // being kept.
  ASSERT_GE(passesMade, 1) << "the failure should come after a whole pass";
  std::vector<std::string> expected;
  for (int k = 1; k <= passesMade; ++k) expected.push_back(FrameName(k));
  EXPECT_EQ(FilesIn(directory), RunFilesAnd(expected)) << "a picture for each whole pass";
}

}  // namespace
