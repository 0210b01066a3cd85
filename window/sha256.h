#pragma once
// SHA-256 of a byte stream, as a session's checks state a field. The program's own,
// so that every build, the page's included, computes it from the same code; the
// tests hold it to the standard's vectors and to the system's libcrypto.

#include <array>
#include <cstdint>
#include <span>
#include <string>

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Update(std::span<const std::uint8_t> bytes);
  // The digest of everything given so far; the object is spent after it.
  Digest Finish();

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> block_{};
  std::size_t blockFill_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest as 64 lowercase hex digits.
std::string HexDigest(const Sha256::Digest& digest);
