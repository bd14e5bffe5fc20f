#include "vfs/archive/lzh_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/archive/archive_index.hpp"

namespace corvalen::vfs {
namespace {

// The parameters of one static-Huffman method.
struct StaticMethod {
  std::string_view id;
  int dictionary_bits;
  // Position codes (NP) and the width of their count (PBIT).
  std::uint16_t position_codes;
  int position_count_bits;
};

constexpr std::array<StaticMethod, 4> kStaticMethods = {{
    {"-lh4-", 12, 14, 4},
    {"-lh5-", 13, 14, 4},
    {"-lh6-", 15, 16, 5},
    {"-lh7-", 16, 17, 5},
}};

// The pre-table that codes the literal/length code lengths.
constexpr std::uint16_t kPreTableCodes = 19;
constexpr int kPreTableCountBits = 5;
// After the third pre-table length a 2-bit run of zero lengths follows.
constexpr std::uint16_t kPreTableZeroRunAfter = 3;
// 256 literals and the match lengths 3 to 256.
constexpr std::uint16_t kLiteralLengthCodes = 510;
constexpr int kLiteralLengthCountBits = 9;
constexpr int kLiteralLengthTableBits = 12;
constexpr int kSmallTableBits = 8;
constexpr int kMatchThreshold = 3;
constexpr int kMaxCodeLength = 16;
// Tree nodes are numbered from the symbol count up, below this bound.
constexpr std::uint16_t kTreeNodes = 1020;
constexpr std::uint16_t kNoLink = 0xFFFF;

// Most significant bit first; past the end of the data every bit is 0.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  // 1 to 16 bits.
  std::uint32_t peek(int count) {
    refill();
    return static_cast<std::uint32_t>(buffer_ >> (64 - count));
  }

  void skip(int count) {
    refill();
    buffer_ <<= count;
    available_ -= count;
  }

  // 0 to 16 bits.
  std::uint32_t read(int count) {
    if (count == 0) return 0;
    const std::uint32_t value = peek(count);
    skip(count);
    return value;
  }

 private:
  void refill() {
    while (available_ <= 56) {
      const std::uint8_t byte = next_ < data_.size() ? data_[next_++] : 0;
      buffer_ |= static_cast<std::uint64_t>(byte) << (56 - available_);
      available_ += 8;
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t next_ = 0;
  // The unread bits, left-aligned.
  std::uint64_t buffer_ = 0;
  int available_ = 0;
};

// A canonical Huffman code: codes up to `table_bits` long are looked up in
// one step; longer ones enter a binary tree through the slot of their
// first table_bits bits.
class HuffmanTable {
 public:
  HuffmanTable(std::uint16_t symbols, int table_bits)
      : symbols_(symbols), table_bits_(table_bits), table_(std::size_t{1} << table_bits), lengths_(symbols) {}

  std::uint16_t symbols() const { return symbols_; }

  // Every code is `symbol`, zero bits long. A symbol outside the table is
  // corrupt data.
  VfsResult<void> make_constant(std::uint32_t symbol) {
    if (symbol >= symbols_)
      return std::unexpected(
          lzh_format_error(fmt::format("constant Huffman symbol {} exceeds table size {}", symbol, symbols_)));
    constant_ = static_cast<std::uint16_t>(symbol);
    return {};
  }

  // `lengths` holds one code length per symbol, 0 for an unused symbol.
  // Lengths that fill no code at all decode every symbol as 0.
  VfsResult<void> make(std::span<const std::uint8_t> lengths) {
    constant_.reset();
    std::copy(lengths.begin(), lengths.end(), lengths_.begin());
    std::array<std::uint32_t, kMaxCodeLength + 1> counts{};
    for (const std::uint8_t length : lengths) {
      if (length > kMaxCodeLength) return std::unexpected(lzh_format_error("Huffman code length > 16"));
      ++counts[length];
    }
    // Codes are 16-bit values, left-aligned; the lengths must fill that
    // space exactly.
    std::array<std::uint32_t, kMaxCodeLength + 1> next_code{};
    std::uint32_t total = 0;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
      next_code[static_cast<std::size_t>(length)] = total;
      total += counts[static_cast<std::size_t>(length)] << (kMaxCodeLength - length);
    }
    if (total == 0) {
      std::ranges::fill(table_, 0);
      return {};
    }
    if (total != (1u << kMaxCodeLength)) return std::unexpected(lzh_format_error("invalid Huffman table"));

    std::ranges::fill(table_, kNoLink);
    std::uint16_t next_node = symbols_;
    for (std::uint16_t symbol = 0; symbol < symbols_; ++symbol) {
      const int length = lengths_[symbol];
      if (length == 0) continue;
      const std::uint32_t code = next_code[static_cast<std::size_t>(length)];
      next_code[static_cast<std::size_t>(length)] += 1u << (kMaxCodeLength - length);
      const std::size_t slot = code >> (kMaxCodeLength - table_bits_);
      if (length <= table_bits_) {
        const std::size_t span = std::size_t{1} << (table_bits_ - length);
        if (slot + span > table_.size()) return std::unexpected(lzh_format_error("Huffman table overflow"));
        std::fill_n(table_.begin() + static_cast<std::ptrdiff_t>(slot), span, symbol);
        continue;
      }
      std::uint16_t* link = &table_[slot];
      for (int bit = table_bits_; bit < length; ++bit) {
        if (*link == kNoLink) {
          if (next_node >= kTreeNodes) return std::unexpected(lzh_format_error("Huffman tree node overflow"));
          left_[next_node] = kNoLink;
          right_[next_node] = kNoLink;
          *link = next_node++;
        }
        const bool one = ((code >> (kMaxCodeLength - 1 - bit)) & 1u) != 0;
        link = one ? &right_[*link] : &left_[*link];
      }
      *link = symbol;
    }
    return {};
  }

  VfsResult<std::uint16_t> decode(BitReader& bits) const {
    if (constant_) return *constant_;
    std::uint16_t node = table_[bits.peek(table_bits_)];
    if (node < symbols_) {
      bits.skip(lengths_[node]);
      return node;
    }
    bits.skip(table_bits_);
    while (node >= symbols_) {
      const bool one = bits.read(1) != 0;
      if (node >= kTreeNodes)
        return std::unexpected(lzh_format_error(one ? "corrupt Huffman right link" : "corrupt Huffman left link"));
      node = one ? right_[node] : left_[node];
    }
    return node;
  }

 private:
  std::uint16_t symbols_;
  int table_bits_;
  std::vector<std::uint16_t> table_;
  std::array<std::uint16_t, kTreeNodes> left_{};
  std::array<std::uint16_t, kTreeNodes> right_{};
  std::vector<std::uint8_t> lengths_;
  std::optional<std::uint16_t> constant_;
};

// Reads `count_bits` bits n, then either one constant symbol (n = 0) or n
// code lengths in 3 bits each, 7 and up extended in unary; after the
// length of the symbol `zero_run_after` - 1, a 2-bit count of zero lengths.
VfsResult<void> read_small_table(BitReader& bits, HuffmanTable& table, int count_bits,
                                 std::optional<std::uint16_t> zero_run_after) {
  const std::uint32_t count = bits.read(count_bits);
  if (count == 0) return table.make_constant(bits.read(count_bits));
  if (count > table.symbols()) return std::unexpected(lzh_format_error("pt_len count exceeds table size"));
  std::vector<std::uint8_t> lengths(table.symbols(), 0);
  std::uint32_t i = 0;
  while (i < count) {
    std::uint32_t length = bits.read(3);
    if (length == 7) {
      while (bits.read(1) == 1) {
        if (++length > kMaxCodeLength) return std::unexpected(lzh_format_error("pt_len unary length > 16"));
      }
    }
    lengths[i++] = static_cast<std::uint8_t>(length);
    if (zero_run_after && i == *zero_run_after) {
      // The zeros are already there; only the position moves.
      i = std::min<std::uint32_t>(i + bits.read(2), table.symbols());
    }
  }
  return table.make(lengths);
}

// The literal/length code lengths, coded with the pre-table: 0 is one zero
// length, 1 a run of 3 to 18, 2 a run of 20 to 531, and x above 2 the
// length x - 2.
VfsResult<void> read_literal_length_table(BitReader& bits, const HuffmanTable& pre_table, HuffmanTable& table) {
  const std::uint32_t count = bits.read(kLiteralLengthCountBits);
  if (count == 0) return table.make_constant(bits.read(kLiteralLengthCountBits));
  if (count > kLiteralLengthCodes) return std::unexpected(lzh_format_error("c_len count exceeds NC"));
  std::vector<std::uint8_t> lengths(kLiteralLengthCodes, 0);
  std::uint32_t i = 0;
  while (i < count) {
    CORVALEN_ASSIGN_OR_RETURN(const auto x, pre_table.decode(bits));
    std::uint32_t zeros = 0;
    if (x == 0) {
      zeros = 1;
    } else if (x == 1) {
      zeros = 3 + bits.read(4);
    } else if (x == 2) {
      zeros = 20 + bits.read(kLiteralLengthCountBits);
    } else {
      lengths[i++] = static_cast<std::uint8_t>(x - 2);
      continue;
    }
    i = std::min<std::uint32_t>(i + zeros, kLiteralLengthCodes);
  }
  return table.make(lengths);
}

class StaticDecoder {
 public:
  StaticDecoder(const StaticMethod& method, std::span<const std::uint8_t> packed)
      : method_(method),
        bits_(packed),
        window_(std::size_t{1} << method.dictionary_bits, ' '),
        pre_table_(kPreTableCodes, kSmallTableBits),
        literal_length_(kLiteralLengthCodes, kLiteralLengthTableBits),
        position_(method.position_codes, kSmallTableBits) {}

  VfsResult<Bytes> run(std::uint64_t unpacked_size) {
    Bytes output;
    output.reserve(static_cast<std::size_t>(unpacked_size));
    std::uint32_t codes_left = 0;
    while (output.size() < unpacked_size) {
      if (codes_left == 0) {
        codes_left = bits_.read(16);
        if (codes_left == 0) break;
        CORVALEN_RETURN_IF_ERROR(read_tables());
      }
      --codes_left;
      CORVALEN_ASSIGN_OR_RETURN(const auto code, literal_length_.decode(bits_));
      if (code < 256) {
        emit(output, static_cast<std::uint8_t>(code));
        continue;
      }
      CORVALEN_ASSIGN_OR_RETURN(const auto distance, read_distance());
      copy_match(output, code - 256 + kMatchThreshold, distance, unpacked_size);
    }
    if (output.size() < unpacked_size)
      return std::unexpected(lzh_format_error(
          fmt::format("decompressed size mismatch (got {}, expected {})", output.size(), unpacked_size)));
    return output;
  }

 private:
  VfsResult<void> read_tables() {
    if (auto read = read_small_table(bits_, pre_table_, kPreTableCountBits, kPreTableZeroRunAfter); !read)
      return read;
    if (auto read = read_literal_length_table(bits_, pre_table_, literal_length_); !read) return read;
    return read_small_table(bits_, position_, method_.position_count_bits, std::nullopt);
  }

  // A position symbol j is below NP (17 at most), so the distance is at
  // most 2^16; it is still computed in 64 bits.
  VfsResult<std::uint64_t> read_distance() {
    CORVALEN_ASSIGN_OR_RETURN(const auto symbol, position_.decode(bits_));
    if (symbol == 0) return 1;
    const int extra_bits = symbol - 1;
    return (std::uint64_t{1} << extra_bits) + bits_.read(extra_bits) + 1;
  }

  void emit(Bytes& output, std::uint8_t byte) {
    output.push_back(byte);
    window_[window_position_] = byte;
    window_position_ = (window_position_ + 1) & (window_.size() - 1);
  }

  // Byte by byte, so an overlapping match repeats bytes; a distance past
  // the window wraps within it.
  void copy_match(Bytes& output, std::uint32_t length, std::uint64_t distance, std::uint64_t unpacked_size) {
    const std::uint64_t mask = window_.size() - 1;
    std::uint64_t from = (window_position_ - distance) & mask;
    for (std::uint32_t i = 0; i < length && output.size() < unpacked_size; ++i) {
      emit(output, window_[static_cast<std::size_t>(from)]);
      from = (from + 1) & mask;
    }
  }

  const StaticMethod& method_;
  BitReader bits_;
  Bytes window_;
  std::uint64_t window_position_ = 0;
  HuffmanTable pre_table_;
  HuffmanTable literal_length_;
  HuffmanTable position_;
};

}  // namespace

VfsError lzh_format_error(std::string detail) { return {VfsError::InvalidArchive{"lzh", std::move(detail)}}; }

VfsResult<Bytes> decode_lzh_data(std::string_view method, std::span<const std::uint8_t> packed,
                                 std::uint64_t unpacked_size) {
  CORVALEN_RETURN_IF_ERROR(check_archive_entry_size(unpacked_size));
  const auto size = static_cast<std::size_t>(unpacked_size);
  if (method == "-lh0-") {
    if (packed.size() < size) return std::unexpected(lzh_format_error("truncated -lh0- stream"));
    return Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  }
  const auto found = std::ranges::find(kStaticMethods, method, &StaticMethod::id);
  if (found == kStaticMethods.end())
    return std::unexpected(lzh_format_error(
        fmt::format("unsupported LZH compression method {}", lcf::decode_utf8_lossy(lcf::as_bytes(method)))));
  if (unpacked_size == 0) return Bytes();
  return StaticDecoder(*found, packed).run(unpacked_size);
}

}  // namespace corvalen::vfs
