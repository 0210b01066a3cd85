// The program's SHA-256 against the standard's vectors and against sha256sum on a
// file.

#include "window/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Hashes known messages and a file of generated bytes, and compares the hex digests with published
// ones and with the output of the sha256sum tool. HashOf feeds a whole text to one Sha256 by
// pointer and length, so zero bytes would count too, while the file test calls Update and Finish
// itself.
std::string HashOf(std::string_view text) {
  Sha256 hash;
  hash.Update({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return HexDigest(hash.Finish());
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

TEST(Sha256, GivesTheStandardsVectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // The 56-byte message leaves no room in its block for the marker byte and the 8-byte length. A
  // million bytes fill 15625 blocks exactly, so the padding gets a block to itself.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 448 bits: two blocks
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(HashOf(c.message), c.digest) << c.message.size();
}

TEST(Sha256, AgreesWithSha256sumOnAFile) {
  const std::vector<std::uint8_t> bytes = RandomBytes(92737, 11);
  const auto path =
      std::filesystem::temp_directory_path() /
      ("orvane-sha256-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the tool reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  FILE* tool = popen(("sha256sum '" + path.string() + "'").c_str(), "r");
  ASSERT_NE(tool, nullptr);
  // One zero more than the 64 digits read, so the digest ends as a C string.
  char printed[65] = {};
  ASSERT_EQ(std::fread(printed, 1, 64, tool), 64u);
  pclose(tool);
  std::filesystem::remove(path);
  Sha256 hash;
  hash.Update(bytes);
  EXPECT_EQ(HexDigest(hash.Finish()), printed);
}

}  // namespace
