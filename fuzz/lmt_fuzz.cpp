// Reads any bytes as a map-tree file: in LCF with a named encoding, in LCF
// with a raw reader (as encoding detection does), and as the XML form.
// Damaged input may fail with an LcfError but must never crash, hang or
// allocate beyond what the bytes justify.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lcf/reader/lcf_reader.hpp"
#include "lcf/map/map_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto tree = corvalen::lcf::read_lmt(bytes, "932"); !tree) (void)tree.error().format_message();
  auto raw = corvalen::lcf::LcfReader::raw(bytes);
  (void)corvalen::lcf::read_lmt_from_reader(raw);
  if (const auto tree = corvalen::lcf::read_lmt_xml(bytes); !tree) (void)tree.error().format_message();
  return 0;
}
