/*
 * Computes SHA-256 over bytes handed in pieces of whatever size. Update gathers them in block_ and
 * has Compress fold each full 64-byte block into state_; Finish pads through the same Update and
 * writes state_ out, and HexDigest turns the result into text. The word additions are meant to
 * wrap modulo 2^32, which unsigned arithmetic gives.
 */
#include "window/sha256.h"

#include <bit>

namespace {

constexpr std::array<std::uint32_t, 64> RoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> InitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

std::uint32_t BigEndianWord(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
         std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

}  // namespace

Sha256::Sha256() : state_(InitialState) {}

void Sha256::Update(std::span<const std::uint8_t> bytes) {
  totalBytes_ += bytes.size();
  for (const std::uint8_t byte : bytes) {
    block_[blockFill_++] = byte;
    if (blockFill_ == block_.size()) {
      Compress(block_.data());
      blockFill_ = 0;
    }
  }
}

// The message is padded with a one bit, zeros, and its length in bits as a
// big-endian 64-bit number, to a whole number of blocks.
Sha256::Digest Sha256::Finish() {
  // Taken before the padding, since Update counts the padding bytes in totalBytes_ as well.
  const std::uint64_t bits = totalBytes_ * 8;
  const std::uint8_t one = 0x80;
  Update({&one, 1});
  // Zeros go in until 8 bytes of the block are left for the length. After a 3-byte message the
  // 0x80 byte makes the fill 4, so 52 zeros follow; after 60 bytes it is 61, so 3 zeros complete
  // that block and 56 more go into the next.
  const std::uint8_t zero = 0;
  while (blockFill_ != 56) Update({&zero, 1});
  std::array<std::uint8_t, 8> length{};
  for (int k = 0; k < 8; ++k) length[std::size_t(k)] = std::uint8_t(bits >> (56 - 8 * k));
  Update(length);

  Digest digest{};
  for (std::size_t k = 0; k < state_.size(); ++k)
    for (std::size_t b = 0; b < 4; ++b) digest[4 * k + b] = std::uint8_t(state_[k] >> (24 - 8 * b));
  return digest;
}

void Sha256::Compress(const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t t = 0; t < 16; ++t) w[t] = BigEndianWord(block + 4 * t);
  for (std::size_t t = 16; t < 64; ++t) {
    const std::uint32_t s0 = std::rotr(w[t - 15], 7) ^ std::rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = std::rotr(w[t - 2], 17) ^ std::rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }

  // This is a copy: state_ keeps the values from before the block until the worked ones are added
  // to it below.
  auto [a, b, c, d, e, f, g, h] = state_;
  for (std::size_t t = 0; t < 64; ++t) {
    const std::uint32_t sum1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = h + sum1 + choice + RoundConstants[t] + w[t];
    const std::uint32_t sum0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = sum0 + majority;
    // The letters move down one place, starting at h, so that each is read before it is
    // overwritten.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::array<std::uint32_t, 8> worked = {a, b, c, d, e, f, g, h};
  for (std::size_t k = 0; k < state_.size(); ++k) state_[k] += worked[k];
}

std::string HexDigest(const Sha256::Digest& digest) {
  constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    // The high four bits come first, so a byte of 0x0a gives "0a".
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0xF];
  }
  return hex;
}
