// Writes every save that reads, once per engine edition: the save must
// write, its bytes must read back, and writing the read-back must give the
// same bytes. The write may drop what the format cannot keep (trailing empty
// texts of a list; texts the encoding cannot hold become "?"), so the bytes,
// not the records, are compared.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>
#include <string_view>

#include "lcf/save/lsd.hpp"

namespace {

constexpr std::string_view kEncoding = "932";

void check_round_trip(const corvalen::lcf::Save& save, bool engine_2003) {
  // Only a stored code page without a codec stops the writer.
  const auto bytes = corvalen::lcf::write_lsd(save, engine_2003, kEncoding);
  if (!bytes) return;
  const auto again = corvalen::lcf::read_lsd(*bytes, kEncoding);
  if (!again) __builtin_trap();
  const auto rewritten = corvalen::lcf::write_lsd(*again, engine_2003, kEncoding);
  if (!rewritten || *rewritten != *bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto save = corvalen::lcf::read_lsd(std::span<const std::uint8_t>(data, size), kEncoding);
  if (!save) return 0;
  // String variables that are all empty are written as an empty list, which
  // reads back as no list and is then not written at all; start from there.
  auto& strings = save->system.maniac_strings;
  if (std::ranges::all_of(strings, [](const auto& text) { return text.empty(); })) strings.clear();
  check_round_trip(*save, true);
  check_round_trip(*save, false);
  return 0;
}
