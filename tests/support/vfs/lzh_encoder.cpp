/*
 * Packs bytes with LZSS and static Huffman codes and wraps the result in LZH archive members.
 * lzh_compress has find_codes turn the whole input into literal and match codes and cuts that list
 * into blocks. put_block then writes each block's tables and codes through one shared
 * LzhBitWriter, so blocks follow each other without byte alignment. lzh_file fills an LzhMember
 * from a path and content, lzh_member_bytes lays out its header by level, and lzh_archive joins
 * the members.
 */
#include "support/vfs/lzh_encoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <queue>
#include <stdexcept>

namespace corvalen::test {
namespace {

// position_codes has to exceed dictionary_bits, as the largest position symbol is the bit width of
// the window size minus one: 13 bits use symbols 0 to 13, which is 14 codes.
struct Method {
  std::string_view id;
  int dictionary_bits;
  int position_codes;
  int position_count_bits;
};

constexpr std::array<Method, 4> kMethods = {{
    {"-lh4-", 12, 14, 4},
    {"-lh5-", 13, 14, 4},
    {"-lh6-", 15, 16, 5},
    {"-lh7-", 16, 17, 5},
}};

// 256 literals, then the match lengths 3 to 256 as symbols 256 to 509.
constexpr int kLiteralLengthCodes = 510;
constexpr int kPreTableCodes = 19;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kMaxCodeLength = 16;
constexpr int kHashChainDepth = 256;

// One LZSS step. The symbol is the byte itself for a literal and the length plus 253 for a match.
struct Code {
  int symbol;
  // Matches: the position symbol and its extra bits.
  bool is_match = false;
  int position_symbol = 0;
  int extra_bits = 0;
  std::uint32_t extra = 0;
};

// Huffman code lengths of at most 16 bits; frequencies are halved until
// the tree is shallow enough. Symbols of frequency 0 get length 0.
std::vector<int> code_lengths(std::vector<std::uint32_t> frequencies) {
  const std::size_t count = frequencies.size();
  while (true) {
    using Node = std::pair<std::uint64_t, std::size_t>;
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    std::vector<std::size_t> parent(count, 0);
    for (std::size_t i = 0; i < count; ++i)
      if (frequencies[i] > 0) queue.push({frequencies[i], i});
    std::vector<int> lengths(count, 0);
    // With fewer than two used symbols there is no tree; Table covers that case with its constant.
    if (queue.size() < 2) return lengths;
    std::size_t next = count;
    while (queue.size() > 1) {
      const Node a = queue.top();
      queue.pop();
      const Node b = queue.top();
      queue.pop();
      parent.resize(next + 1, 0);
      parent[a.second] = next;
      parent[b.second] = next;
      queue.push({a.first + b.first, next++});
    }
    const std::size_t root = next - 1;
    int deepest = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (frequencies[i] == 0) continue;
      int depth = 0;
      for (std::size_t node = i; node != root; node = parent[node]) ++depth;
      lengths[i] = depth;
      deepest = std::max(deepest, depth);
    }
    if (deepest <= kMaxCodeLength) return lengths;
    // Rounding up keeps a used symbol from dropping to 0 and losing its code, while the weights
    // move closer together: 1000 and 1 become 500 and 1. At worst all reach 1, where even 510
    // symbols need only 9 bits.
    for (auto& frequency : frequencies)
      if (frequency > 0) frequency = (frequency + 1) / 2;
  }
}

// Canonical codes: shorter lengths first, then by symbol.
std::vector<std::uint32_t> canonical_codes(const std::vector<int>& lengths) {
  // Holds the next free code of each length, aligned to the top of 16 bits so that all lengths
  // share one number range. Lengths 1, 2, 2 start at 0x0000 and 0x8000 and give the binary codes
  // 0, 10 and 11.
  std::array<std::uint32_t, kMaxCodeLength + 1> next{};
  std::uint32_t code = 0;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    next[static_cast<std::size_t>(length)] = code;
    code += static_cast<std::uint32_t>(std::ranges::count(lengths, length)) << (kMaxCodeLength - length);
  }
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    codes[symbol] = next[static_cast<std::size_t>(length)] >> (kMaxCodeLength - length);
    next[static_cast<std::size_t>(length)] += 1u << (kMaxCodeLength - length);
  }
  return codes;
}

// Lengths and codes of one alphabet within one block. A constant symbol takes no bits among the
// codes, because the stored table already names it.
struct Table {
  std::vector<int> lengths;
  std::vector<std::uint32_t> codes;
  // The one symbol in use, when there is at most one.
  int constant = -1;

  explicit Table(const std::vector<std::uint32_t>& frequencies) : lengths(code_lengths(frequencies)) {
    codes = canonical_codes(lengths);
    if (std::ranges::count_if(frequencies, [](std::uint32_t f) { return f > 0; }) <= 1) {
      const auto used = std::ranges::find_if(frequencies, [](std::uint32_t f) { return f > 0; });
      constant = used == frequencies.end() ? 0 : static_cast<int>(used - frequencies.begin());
    }
  }

  void put(LzhBitWriter& bits, int symbol) const {
    if (constant >= 0) return;
    const auto index = static_cast<std::size_t>(symbol);
    bits.put(lengths[index], codes[index]);
  }
};

// A length table in 3-bit fields (7 and up in unary); after the third, a
// 2-bit count of the zero lengths that follow (up to index 6).
void put_small_table(LzhBitWriter& bits, const Table& table, int count_bits, int zero_run_after) {
  if (table.constant >= 0) {
    bits.put(count_bits, 0);
    bits.put(count_bits, static_cast<std::uint32_t>(table.constant));
    return;
  }
  const auto& lengths = table.lengths;
  std::size_t n = lengths.size();
  while (n > 0 && lengths[n - 1] == 0) --n;
  bits.put(count_bits, static_cast<std::uint32_t>(n));
  std::size_t i = 0;
  while (i < n) {
    const int length = lengths[i++];
    if (length <= 6) {
      bits.put(3, static_cast<std::uint32_t>(length));
    } else {
      // 7 stands for 7 or more: a 1 bit for each step above 7, then a 0, so length 9 is written
      // 111 11 0.
      bits.put(3, 7);
      for (int k = 7; k < length; ++k) bits.put(1, 1);
      bits.put(1, 0);
    }
    // The position table passes -1, which i never equals, so it gets no zero count. The run may
    // step past n when only zeros are left, which ends the outer loop as well.
    if (static_cast<int>(i) == zero_run_after) {
      std::uint32_t zeros = 0;
      while (i < 6 && lengths[i] == 0) ++i, ++zeros;
      bits.put(2, zeros);
    }
  }
}

// The literal/length lengths as pre-table symbols: 0 one zero, 1 a run
// of 3 to 18 (4 bits), 2 a run of 20 to 531 (9 bits), x the length x - 2.
struct LengthSymbol {
  int symbol;
  int extra_bits = 0;
  std::uint32_t extra = 0;
};

// The trailing zeros cut here must be the same ones put_block cuts for its count, or the reader
// would expect a different number of lengths.
std::vector<LengthSymbol> length_symbols(const std::vector<int>& lengths) {
  std::size_t n = lengths.size();
  while (n > 0 && lengths[n - 1] == 0) --n;
  std::vector<LengthSymbol> symbols;
  std::size_t i = 0;
  while (i < n) {
    if (lengths[i] != 0) {
      symbols.push_back({lengths[i++] + 2});
      continue;
    }
    std::uint32_t run = 0;
    while (i < n && lengths[i] == 0) ++i, ++run;
    if (run <= 2) {
      for (std::uint32_t k = 0; k < run; ++k) symbols.push_back({0});
    } else if (run <= 18) {
      symbols.push_back({1, 4, run - 3});
    } else if (run == 19) {
      // 19 falls between the two run symbols, so it becomes one zero and a run of 18.
      symbols.push_back({0});
      symbols.push_back({1, 4, 15});
    } else {
      symbols.push_back({2, 9, run - 20});
    }
  }
  return symbols;
}

// Goes over the codes twice, to count symbols and then to write them, since the tables precede the
// codes they describe. The 16-bit count limits a block to 65535 codes.
void put_block(LzhBitWriter& bits, const Method& method, std::span<const Code> codes) {
  std::vector<std::uint32_t> literal_length_frequencies(kLiteralLengthCodes, 0);
  std::vector<std::uint32_t> position_frequencies(static_cast<std::size_t>(method.position_codes), 0);
  for (const Code& code : codes) {
    ++literal_length_frequencies[static_cast<std::size_t>(code.symbol)];
    if (code.is_match) ++position_frequencies[static_cast<std::size_t>(code.position_symbol)];
  }
  const Table literal_length(literal_length_frequencies);
  const Table position(position_frequencies);

  bits.put(16, static_cast<std::uint32_t>(codes.size()));
  if (literal_length.constant >= 0) {
    // An empty pre-table with constant 0, then a literal/length count of 0 followed by its one
    // symbol.
    bits.put(5, 0);
    bits.put(5, 0);
    bits.put(9, 0);
    bits.put(9, static_cast<std::uint32_t>(literal_length.constant));
  } else {
    const auto symbols = length_symbols(literal_length.lengths);
    std::vector<std::uint32_t> pre_frequencies(kPreTableCodes, 0);
    for (const auto& symbol : symbols) ++pre_frequencies[static_cast<std::size_t>(symbol.symbol)];
    const Table pre_table(pre_frequencies);
    put_small_table(bits, pre_table, 5, 3);
    std::size_t n = literal_length.lengths.size();
    while (n > 0 && literal_length.lengths[n - 1] == 0) --n;
    bits.put(9, static_cast<std::uint32_t>(n));
    for (const auto& symbol : symbols) {
      pre_table.put(bits, symbol.symbol);
      bits.put(symbol.extra_bits, symbol.extra);
    }
  }
  put_small_table(bits, position, method.position_count_bits, -1);

  for (const Code& code : codes) {
    literal_length.put(bits, code.symbol);
    if (!code.is_match) continue;
    position.put(bits, code.position_symbol);
    bits.put(code.extra_bits, code.extra);
  }
}

// Greedy LZSS over 3-byte hash chains; matches reach back at most the
// window and never before the data's start.
std::vector<Code> find_codes(const Method& method, std::span<const std::uint8_t> data) {
  const std::size_t window = std::size_t{1} << method.dictionary_bits;
  std::vector<Code> codes;
  // The newest position of each hash; previous links every position to the next older one, and -1
  // ends the chain.
  std::vector<std::int64_t> head(1 << 16, -1);
  std::vector<std::int64_t> previous(data.size(), -1);
  const auto hash = [&](std::size_t i) {
    return ((static_cast<std::size_t>(data[i]) << 8) ^ (static_cast<std::size_t>(data[i + 1]) << 4) ^ data[i + 2]) &
           0xFFFF;
  };
  const auto insert = [&](std::size_t i) {
    if (i + 2 >= data.size()) return;
    const std::size_t h = hash(i);
    previous[i] = head[h];
    head[h] = static_cast<std::int64_t>(i);
  };
  std::size_t i = 0;
  while (i < data.size()) {
    std::size_t best_length = 0;
    std::size_t best_distance = 0;
    if (i + 2 < data.size()) {
      int depth = 0;
      for (std::int64_t candidate = head[hash(i)]; candidate >= 0 && depth < kHashChainDepth;
           candidate = previous[static_cast<std::size_t>(candidate)], ++depth) {
        const std::size_t distance = i - static_cast<std::size_t>(candidate);
        // Chains run from newest to oldest, so the remaining candidates are out of the window too.
        if (distance > window) break;
        std::size_t length = 0;
        // Weeds out hash collisions. The match may run past i into the bytes it produces: in
        // "aaaaa", position 1 matches position 0 for length 4 at distance 1.
        while (length < kMaxMatch && i + length < data.size() &&
               data[static_cast<std::size_t>(candidate) + length] == data[i + length])
          ++length;
        if (length > best_length) {
          best_length = length;
          best_distance = distance;
        }
      }
    }
    if (best_length < kMinMatch) {
      codes.push_back({data[i]});
      insert(i++);
      continue;
    }
    const std::uint32_t p = static_cast<std::uint32_t>(best_distance - 1);
    // The symbol is the bit width of the distance minus one, and the extra bits are the digits
    // below the leading 1. Distance 6 gives p = 5, binary 101: symbol 3, 2 extra bits, extra 5 - 4
    // = 1.
    const int position_symbol = p == 0 ? 0 : std::bit_width(p);
    const int extra_bits = position_symbol <= 1 ? 0 : position_symbol - 1;
    codes.push_back({static_cast<int>(best_length) + 253, true, position_symbol, extra_bits,
                     extra_bits == 0 ? 0 : p - (1u << extra_bits)});
    // Positions inside the match are indexed as well, so later matches can start there.
    for (std::size_t k = 0; k < best_length; ++k) insert(i++);
  }
  return codes;
}

void put_le16(LzhBytes& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_le32(LzhBytes& out, std::size_t value) {
  put_le16(out, value & 0xFFFF);
  put_le16(out, (value >> 16) & 0xFFFF);
}

void put_text(LzhBytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The 21 bytes every level begins with; the sizes at offsets 0 and 1 are
// filled in by the caller.
LzhBytes common_header(const LzhMember& member, std::size_t packed_size) {
  LzhBytes header = {0, 0};
  put_text(header, member.method);
  put_le32(header, packed_size);
  put_le32(header, member.unpacked_size);
  put_le32(header, 0);  // time stamp
  header.push_back(member.level == 2 ? 0 : 0x20);
  header.push_back(static_cast<std::uint8_t>(member.level));
  return header;
}

std::vector<LzhBytes> extended_headers(const LzhMember& member) {
  std::vector<LzhBytes> headers;
  const auto add = [&](std::uint8_t type, std::string_view data) {
    LzhBytes header = {type};
    put_text(header, data);
    headers.push_back(std::move(header));
  };
  if (member.level == 2 && !member.name.empty()) add(1, member.name);
  if (!member.directory.empty()) add(2, member.directory);
  headers.insert(headers.end(), member.extended.begin(), member.extended.end());
  return headers;
}

// Each extended header with the size of the next one after it; the first
// size goes into the base header.
LzhBytes chain(const std::vector<LzhBytes>& headers) {
  LzhBytes out;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    out.insert(out.end(), headers[i].begin(), headers[i].end());
    // A size counts the header and the two size bytes behind it, and 0 ends the chain. The name
    // "a.txt" gives 1 + 5 + 2 = 8.
    put_le16(out, i + 1 < headers.size() ? headers[i + 1].size() + 2 : 0);
  }
  return out;
}

// For levels 0 and 1. Size and sum leave out the first two bytes, so this has to run when the base
// header is complete and before anything else is appended. The one-byte size limits the header to
// 257 bytes.
void set_checksum(LzhBytes& header) {
  header[0] = static_cast<std::uint8_t>(header.size() - 2);
  header[1] = static_cast<std::uint8_t>(std::accumulate(header.begin() + 2, header.end(), 0u) & 0xFF);
}

}  // namespace

// A byte is added only when a bit needs it, and used_in_last_ starts at 8 so that the first bit
// does so. New bytes are zero, so only 1 bits are set: 5 in 3 bits gives 0xA0.
void LzhBitWriter::put(int count, std::uint32_t value) {
  for (int bit = count - 1; bit >= 0; --bit) {
    if (used_in_last_ == 8) {
      bytes_.push_back(0);
      used_in_last_ = 0;
    }
    if ((value >> bit) & 1u) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> used_in_last_);
    ++used_in_last_;
  }
}

LzhBytes LzhBitWriter::finish() const { return bytes_; }

// Matches are found before the codes are cut into blocks, so they may reach into earlier blocks.
// codes_per_block must be at least 1, as the loop advances by it; 70000 codes at the default make
// blocks of 65535 and 4465. Empty data gives no bytes.
LzhBytes lzh_compress(std::string_view method_id, std::span<const std::uint8_t> data, std::size_t codes_per_block) {
  const auto method = std::ranges::find(kMethods, method_id, &Method::id);
  if (method == kMethods.end()) throw std::invalid_argument("not a static-Huffman LZH method");
  const std::vector<Code> codes = find_codes(*method, data);
  LzhBitWriter bits;
  for (std::size_t start = 0; start < codes.size(); start += codes_per_block)
    put_block(bits, *method, std::span(codes).subspan(start, std::min(codes_per_block, codes.size() - start)));
  return bits.finish();
}

LzhBytes lzh_member_bytes(const LzhMember& member) {
  const auto extended = extended_headers(member);
  const LzhBytes chained = chain(extended);
  const std::size_t first_size = extended.empty() ? 0 : extended.front().size() + 2;
  LzhBytes header;
  if (member.level == 0) {
    header = common_header(member, member.packed.size());
    header.push_back(static_cast<std::uint8_t>(member.name.size()));
    put_text(header, member.name);
    put_le16(header, 0);  // CRC-16, not checked
    set_checksum(header);
  } else if (member.level == 1) {
    // At level 1 the packed size also covers the extended headers, which lie outside the base
    // header's size and checksum.
    header = common_header(member, member.packed.size() + chained.size());
    header.push_back(static_cast<std::uint8_t>(member.name.size()));
    put_text(header, member.name);
    put_le16(header, 0);  // CRC-16
    header.push_back('U');
    put_le16(header, first_size);
    set_checksum(header);
    header.insert(header.end(), chained.begin(), chained.end());
  } else {
    header = common_header(member, member.packed.size());
    put_le16(header, 0);  // CRC-16
    header.push_back('U');
    put_le16(header, first_size);
    header.insert(header.end(), chained.begin(), chained.end());
    // Level 2 has no checksum here: the two bytes hold the whole header's size, extended headers
    // included, low byte first.
    header[0] = static_cast<std::uint8_t>(header.size() & 0xFF);
    header[1] = static_cast<std::uint8_t>(header.size() >> 8);
  }
  header.insert(header.end(), member.packed.begin(), member.packed.end());
  return header;
}

// At levels 1 and 2, "a/b/c.txt" becomes the name "c.txt" and the directory "a", 0xFF, "b", 0xFF.
// Methods other than "-lh0-" go to lzh_compress, which throws for unknown ones.
LzhMember lzh_file(int level, std::string_view method, std::string_view path, std::string_view content) {
  LzhMember member;
  member.level = level;
  member.method = std::string(method);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
  member.packed = method == "-lh0-" ? LzhBytes(bytes.begin(), bytes.end()) : lzh_compress(method, bytes);
  member.unpacked_size = static_cast<std::uint32_t>(content.size());
  const auto slash = path.rfind('/');
  if (level == 0) {
    member.name = std::string(path);
    std::ranges::replace(member.name, '/', '\\');
    return member;
  }
  member.name = std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  if (slash != std::string_view::npos) {
    member.directory = std::string(path.substr(0, slash + 1));
    std::ranges::replace(member.directory, '/', '\xFF');
  }
  return member;
}

LzhBytes lzh_archive(const std::vector<LzhMember>& members) {
  LzhBytes archive;
  for (const auto& member : members) {
    const LzhBytes bytes = lzh_member_bytes(member);
    archive.insert(archive.end(), bytes.begin(), bytes.end());
  }
  // A zero in place of the next header's first byte; an empty member list gives just this byte.
  archive.push_back(0);
  return archive;
}

}  // namespace corvalen::test
