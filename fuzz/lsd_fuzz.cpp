// Reads arbitrary bytes as a save file, as the engine does: in LCF with a
// multi-byte encoding and with UTF-8, and as the XML form. Damaged input may
// fail with an LcfError but must never crash, hang or allocate beyond what
// the bytes justify. A save that reads must write, its bytes must read
// back, and after one round trip the bytes must be stable.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "lcf/save/lsd.hpp"

namespace {

// Writes and reads back; the save read must write again.
corvalen::lcf::Bytes write_and_read(const corvalen::lcf::Save& save, bool engine_2003, std::string_view encoding,
                                    corvalen::lcf::Save& read) {
  const auto bytes = corvalen::lcf::write_lsd(save, engine_2003, encoding);
  if (!bytes) __builtin_trap();
  auto again = corvalen::lcf::read_lsd(*bytes, encoding);
  if (!again) __builtin_trap();
  read = std::move(*again);
  return *bytes;
}

void check_round_trip(const corvalen::lcf::Save& save, bool engine_2003, std::string_view encoding) {
  // Only a stored code page without a codec stops the writer.
  if (!corvalen::lcf::write_lsd(save, engine_2003, encoding)) return;
  // The first pass may drop what the format cannot keep (a string list of
  // empty texts only reads back empty; texts not in the encoding become
  // "?"); from then on the bytes are stable.
  corvalen::lcf::Save first;
  corvalen::lcf::Save second;
  corvalen::lcf::Save third;
  (void)write_and_read(save, engine_2003, encoding, first);
  const auto bytes = write_and_read(first, engine_2003, encoding, second);
  if (write_and_read(second, engine_2003, encoding, third) != bytes) __builtin_trap();
}

void check(std::span<const std::uint8_t> bytes, std::string_view encoding) {
  const auto save = corvalen::lcf::read_lsd(bytes, encoding);
  // Formatting the error exercises the display texts too.
  if (!save) {
    (void)save.error().format_message();
    return;
  }
  check_round_trip(*save, true, encoding);
  check_round_trip(*save, false, encoding);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  check(bytes, "932");
  check(bytes, "");
  if (const auto save = corvalen::lcf::read_lsd_xml(bytes); !save) (void)save.error().format_message();
  return 0;
}
