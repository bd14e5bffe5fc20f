// Reader of the committed codec golden vectors in tests/data/encoding.
// Each line is "<op> <encoding> <input> <output>":
//   decode / decode-fatal: input bytes as hex ("-" when empty); output code
//   points as comma-separated hex ("-" when empty, "!" for a fatal error);
//   encode: input code points as comma-separated hex; output bytes as hex,
//   "!" when the reference encoder refused an unmappable character.
// Blank lines and lines starting with "#" are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvalen::test {

struct GoldenVector {
  enum class Op { Decode, DecodeFatal, Encode };
  Op op = Op::Decode;
  std::string encoding;
  std::vector<std::uint8_t> bytes;     // decode input, encode output
  std::vector<char32_t> code_points;   // decode output, encode input
  bool refused = false;                // "!": fatal error or refused encoding
  std::string location;                // file:line, for failure messages
};

// Reads one golden file; a malformed line fails the calling test.
std::vector<GoldenVector> read_golden_vectors(const std::filesystem::path& file);

// Every golden file ("golden_*.txt") under tests/data/encoding, sorted.
std::vector<std::filesystem::path> golden_vector_files();

}  // namespace corvalen::test
