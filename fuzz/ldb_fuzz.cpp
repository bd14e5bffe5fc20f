// Reads arbitrary bytes as a whole database, in every way the engine does:
// as an LCF file in a multi-byte encoding, in raw-byte mode (encoding
// detection) and as the XML form. Damaged input may fail with an LcfError
// but must never crash, hang or allocate beyond what the bytes justify.
#include <cstddef>
#include <cstdint>
#include <span>

#include "input_parity.hpp"
#include "lcf/database/database.hpp"

namespace {

void check(const corvalen::lcf::LcfResult<corvalen::lcf::Database>& database) {
  // Formatting the error exercises the display texts too.
  if (!database) (void)database.error().format_message();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // A damaged count makes thousands of default records, whichever way the
  // texts decode, so the LCF form is read once, in raw-byte mode or with
  // the encoding.
  if (odd_byte_sum(bytes)) {
    auto raw = corvalen::lcf::LcfReader::raw(bytes);
    check(corvalen::lcf::read_ldb_from_reader(raw));
  } else {
    check(corvalen::lcf::read_ldb(bytes, "932"));
  }
  check(corvalen::lcf::read_ldb_xml(bytes));
  return 0;
}
