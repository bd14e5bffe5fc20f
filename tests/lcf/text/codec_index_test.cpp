// The generated index tables against the digests recorded when they were
// generated: a table edited by hand, cut short or regenerated from other
// data fails here.
#include "support/base/test_paths.hpp"
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "lcf/text/codec/indexes.hpp"
#include "support/lcf/golden_vectors.hpp"

namespace corvalen::lcf::codec {
namespace {

// Fingerprint of one table, used both for the values computed here and for those read from the
// digest file.
struct Summary {
  std::size_t entries = 0;
  std::size_t non_empty = 0;
  std::uint64_t digest = 0xcbf29ce484222325ULL;  // FNV-1a 64 offset basis

  // Hashes the four bytes of the value, lowest first, so the digest does not depend on the host's
  // byte order: 0x1234 goes in as 34, 12, 00, 00. FNV-1a needs the XOR before the multiplication,
  // which wraps at 64 bits.
  void feed(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      digest ^= (value >> (8 * i)) & 0xFF;
      digest *= 0x100000001b3ULL;
    }
  }
  // The pointer is hashed along with the code point, so an entry moved to another position changes
  // the digest even if its value stays the same.
  void add(std::uint32_t pointer, std::uint32_t code_point) {
    ++non_empty;
    feed(pointer);
    feed(code_point);
  }
};

template <typename T, std::size_t N>
Summary summarize(const std::array<T, N>& index) {
  Summary s;
  // The full length is kept apart from the digest because zero entries are not hashed: dropping
  // empty entries from the end of a table changes only this count.
  s.entries = N;
  for (std::size_t pointer = 0; pointer < N; ++pointer)
    if (index[pointer] != 0) s.add(static_cast<std::uint32_t>(pointer), index[pointer]);
  return s;
}

Summary summarize_ranges(std::span<const index::Gb18030Range> ranges) {
  // Ranges have no empty entries to skip, so entries and non_empty both equal the number of
  // ranges.
  Summary s;
  s.entries = ranges.size();
  for (const auto& range : ranges) s.add(range.pointer, range.code_point);
  return s;
}

// The keys must match the names in the first column of the digest file exactly.
std::map<std::string, Summary> computed() {
  return {
      {"ibm866", summarize(index::ibm866)},
      {"iso-8859-2", summarize(index::iso_8859_2)},
      {"iso-8859-3", summarize(index::iso_8859_3)},
      {"iso-8859-4", summarize(index::iso_8859_4)},
      {"iso-8859-5", summarize(index::iso_8859_5)},
      {"iso-8859-6", summarize(index::iso_8859_6)},
      {"iso-8859-7", summarize(index::iso_8859_7)},
      {"iso-8859-8", summarize(index::iso_8859_8)},
      {"iso-8859-10", summarize(index::iso_8859_10)},
      {"iso-8859-13", summarize(index::iso_8859_13)},
      {"iso-8859-14", summarize(index::iso_8859_14)},
      {"iso-8859-15", summarize(index::iso_8859_15)},
      {"iso-8859-16", summarize(index::iso_8859_16)},
      {"koi8-r", summarize(index::koi8_r)},
      {"koi8-u", summarize(index::koi8_u)},
      {"macintosh", summarize(index::macintosh)},
      {"windows-874", summarize(index::windows_874)},
      {"windows-1250", summarize(index::windows_1250)},
      {"windows-1251", summarize(index::windows_1251)},
      {"windows-1252", summarize(index::windows_1252)},
      {"windows-1253", summarize(index::windows_1253)},
      {"windows-1254", summarize(index::windows_1254)},
      {"windows-1255", summarize(index::windows_1255)},
      {"windows-1256", summarize(index::windows_1256)},
      {"windows-1257", summarize(index::windows_1257)},
      {"windows-1258", summarize(index::windows_1258)},
      {"x-mac-cyrillic", summarize(index::x_mac_cyrillic)},
      {"jis0208", summarize(index::jis0208)},
      {"jis0212", summarize(index::jis0212)},
      {"gb18030", summarize(index::gb18030)},
      {"big5", summarize(index::big5)},
      {"euc-kr", summarize(index::euc_kr)},
      {"iso-2022-jp-katakana", summarize(index::iso_2022_jp_katakana)},
      {"gb18030-ranges", summarize_ranges(index::gb18030_ranges)},
  };
}

TEST(CodecIndex, EveryTableMatchesItsRecordedDigest) {
  std::ifstream in(test::test_data_dir() / "encoding" / "index_digests.txt");
  ASSERT_TRUE(in);
  auto tables = computed();
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    Summary recorded;
    // The counts are decimal and the digest is hexadecimal. std::hex stays in force once set, so
    // it has to come after both counts.
    fields >> name >> recorded.entries >> recorded.non_empty >> std::hex >> recorded.digest;
    ASSERT_TRUE(fields) << "malformed line: " << line;
    SCOPED_TRACE(name);
    const auto it = tables.find(name);
    ASSERT_NE(it, tables.end()) << "no such table";
    EXPECT_EQ(it->second.entries, recorded.entries);
    EXPECT_EQ(it->second.non_empty, recorded.non_empty);
    EXPECT_EQ(it->second.digest, recorded.digest);
    // Removing a matched table leaves just the unrecorded ones for the loop at the end, and makes
    // a second line with the same name fail as an unknown table.
    tables.erase(it);
  }
  // Catches a table that was added to computed without a line in the digest file.
  for (const auto& [name, summary] : tables) ADD_FAILURE() << "no recorded digest for " << name;
}

}  // namespace
}  // namespace corvalen::lcf::codec
