// The program's SHA-256 against the system's libcrypto on messages of every length
// around the block boundaries and beyond, fed whole and in pieces of awkward sizes.

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <vector>

#include "window/sha256.h"

namespace {

std::string LibcryptoHash(const std::vector<std::uint8_t>& bytes) {
  Sha256::Digest digest{};
  SHA256(bytes.data(), bytes.size(), digest.data());
  return HexDigest(digest);
}

std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// The padding differs where the length leaves no room for it in the last block.
TEST(Sha256, AgreesWithLibcryptoOnEveryLengthAroundTheBlocks) {
  for (std::size_t length = 0; length <= 300; ++length) {
    const std::vector<std::uint8_t> bytes = RandomBytes(length, unsigned(length));
    Sha256 hash;
    hash.Update(bytes);
    EXPECT_EQ(HexDigest(hash.Finish()), LibcryptoHash(bytes)) << length;
  }
}

TEST(Sha256, GivesTheSameDigestWhateverPiecesTheBytesComeIn) {
  const std::vector<std::uint8_t> bytes = RandomBytes(100000, 7);
  Sha256 pieces;
  std::mt19937 random(3);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t size = std::min<std::size_t>(random() % 200, bytes.size() - at);
    pieces.Update({bytes.data() + at, size});
    at += size;
  }
  EXPECT_EQ(HexDigest(pieces.Finish()), LibcryptoHash(bytes));
}

}  // namespace
