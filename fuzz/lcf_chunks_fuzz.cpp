// Walks arbitrary bytes as LCF: a generic record whose chunk ids pick a
// field of every kind (integers, flags, texts, byte, 16-bit and 32-bit
// arrays, flag sets, a nested record and a list of records, both of the
// same generic kind), read once with a named encoding and once in raw-byte
// mode. Damaged input may fail with an LcfError but must never crash, hang
// or allocate beyond what the bytes justify.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/propagate.hpp"
#include "lcf/reader/lcf_reader.hpp"

namespace {

using corvalen::lcf::Bytes;
using corvalen::lcf::FlagSet;
using corvalen::lcf::LcfReader;
using corvalen::lcf::LcfResult;

// The game's records nest a few levels deep; the generic record nests in
// itself, so it stops here (deeper nested chunks count as unknown ids).
constexpr int kMaxDepth = 6;

struct Generic {
  std::int32_t id = 0;
  int depth = 0;
  std::int32_t number = 0;
  bool flag = false;
  std::string text{};
  Bytes bytes{};
  std::vector<std::int16_t> shorts{};
  std::vector<std::uint16_t> unsigned_shorts{};
  std::vector<std::int32_t> ints{};
  FlagSet flags{};
  std::vector<Generic> children{};
};

LcfResult<void> read_nested(Generic& record, LcfReader& reader);
LcfResult<void> read_children(Generic& record, LcfReader& reader);

LcfResult<bool> read_generic_field(Generic& record, std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (static_cast<std::uint32_t>(id) % 11) {
    case 1: read = corvalen::lcf::read_lcf_int_field(record.number, reader, size); break;
    case 2: read = corvalen::lcf::read_lcf_bool_field(record.flag, reader, size); break;
    case 3: read = corvalen::lcf::read_lcf_string_field(record.text, reader, size); break;
    case 4: read = corvalen::lcf::read_lcf_bytes_field(record.bytes, reader, size); break;
    case 5: read = corvalen::lcf::read_lcf_i16_array_field(record.shorts, reader, size); break;
    case 6: read = corvalen::lcf::read_lcf_i16_array_field(record.unsigned_shorts, reader, size); break;
    case 7: read = corvalen::lcf::read_lcf_i32_array_field(record.ints, reader, size); break;
    case 8: read = corvalen::lcf::read_lcf_flag_set_field(record.flags, reader, size); break;
    case 9:
      if (record.depth >= kMaxDepth) return false;
      read = read_nested(record, reader);
      break;
    case 10:
      if (record.depth >= kMaxDepth) return false;
      read = read_children(record, reader);
      break;
    default: return false;
  }
  CORVALEN_RETURN_IF_ERROR(read);
  return true;
}

LcfResult<void> read_nested(Generic& record, LcfReader& reader) {
  Generic child{.depth = record.depth + 1};
  auto read = corvalen::lcf::read_lcf_chunks(child, read_generic_field, reader);
  if (read) record.children.assign(1, std::move(child));
  return read;
}

LcfResult<void> read_children(Generic& record, LcfReader& reader) {
  return corvalen::lcf::read_lcf_record_list(record.children, &Generic::id, read_generic_field, reader,
                                             [&record] { return Generic{.depth = record.depth + 1}; });
}

void walk(LcfReader reader) {
  Generic top;
  const auto read = corvalen::lcf::read_lcf_chunks(top, read_generic_field, reader);
  if (!read) (void)read.error().format_message();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  walk(LcfReader(bytes, "932"));
  walk(LcfReader::raw(bytes));
  return 0;
}
