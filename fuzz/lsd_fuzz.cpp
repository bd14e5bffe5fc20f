// Reads arbitrary bytes as a save file, as the engine does: in LCF, with a
// multi-byte encoding or with UTF-8, and as the XML form. Damaged input may
// fail with an LcfError but must never crash, hang or allocate beyond what
// the bytes justify. Writing what reads is lsd_round_trip_fuzz's job.
#include <cstddef>
#include <cstdint>
#include <span>

#include "input_parity.hpp"
#include "lcf/save/lsd.hpp"

namespace {

void check(const corvalen::lcf::LcfResult<corvalen::lcf::Save>& save) {
  // Formatting the error exercises the display texts too.
  if (!save) (void)save.error().format_message();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // Each encoding reads the same records, so the LCF form is read once.
  check(corvalen::lcf::read_lsd(bytes, odd_byte_sum(bytes) ? "" : "932"));
  check(corvalen::lcf::read_lsd_xml(bytes));
  return 0;
}
