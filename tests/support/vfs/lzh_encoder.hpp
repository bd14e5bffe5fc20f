// A small LZH writer for tests: the static-Huffman LZSS methods "-lh4-"
// to "-lh7-" (greedy matches within each method's window, code lengths of
// at most 16 bits, every table kind including the one-symbol form), and
// archive members with header levels 0, 1 and 2. Written from the format
// the backend reads, so a round trip checks the reader against it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::test {

using LzhBytes = std::vector<std::uint8_t>;

// Most significant bit first, as the decoder reads; the last byte is
// padded with zero bits.
class LzhBitWriter {
 public:
  // `count` from 0 to 32 low bits of `value`.
  void put(int count, std::uint32_t value);
  LzhBytes finish() const;

 private:
  LzhBytes bytes_;
  int used_in_last_ = 8;
};

// `data` packed with `method` ("-lh4-" to "-lh7-"); a new block starts
// every `codes_per_block` codes (at most 65535).
LzhBytes lzh_compress(std::string_view method, std::span<const std::uint8_t> data,
                      std::size_t codes_per_block = 0xFFFF);

// One archive member: its header and packed data.
struct LzhMember {
  int level = 2;
  std::string method = "-lh0-";
  // Level 0: the whole stored path. Levels 1 and 2: the file name (at
  // level 2 an extended header of type 1, left out when empty).
  std::string name;
  // Levels 1 and 2: an extended header of type 2 when not empty, stored as
  // given (folders end in 0xFF or "\").
  std::string directory;
  LzhBytes packed;
  std::uint32_t unpacked_size = 0;
  // Further extended headers (levels 1 and 2), each its type byte
  // followed by its data.
  std::vector<LzhBytes> extended;
};

LzhBytes lzh_member_bytes(const LzhMember& member);

// A member holding `content` under `path` ("/"-separated): packed with the
// method, the path stored as each level stores it (level 0 with "\",
// levels 1 and 2 with the folder in an extended header, 0xFF-separated).
LzhMember lzh_file(int level, std::string_view method, std::string_view path, std::string_view content);

// The members one after another, then the end mark.
LzhBytes lzh_archive(const std::vector<LzhMember>& members);

}  // namespace corvalen::test
